// What a build puts in the row, from the favourites and the address book's people, without views.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "row/ContactRow.h"
#include "standin_values.h"
#include "ui/Image.h"
#include "ui/ImageEncoding.h"
#include "support/NumberLimits.h"

using standin_values::standinText;
using standin_values::standinValue;
using standin_values::toolkitValue;
using tk::Rect;
using foundation::Value;
using foundation::ValuePtr;
using tapdeck::ContactRow;

namespace {


// A 2 by 2 opaque image of one colour, encoded as PNG, so that a test can recognise the decoded
// photo by a single pixel.
std::shared_ptr<const foundation::Data> photo() {
  auto image = ui::Image::fromPixels(2, 2, std::vector<std::uint32_t>(4, 0xFF336699u), "test");
  return std::make_shared<const foundation::Data>(ui::encodePng(*image));
}

// Any argument may be null and then its key is missing from the entry, the number's included.
ValuePtr favourite(ValuePtr uid, ValuePtr number = Value::string("555 0100"), ValuePtr kind = Value::integer(0)) {
  foundation::Dictionary entry;
  if (uid) entry["ABUid"] = uid;
  if (number) entry["Value"] = number;
  if (kind) entry["EntryType"] = kind;
  return Value::dictionary(entry);
}

// One person of the address book, in the stand-in's values.
struct BookPerson {
  // A missing name and an empty one are kept apart, because the row treats them differently:
  // missing gives no label text, empty gives an empty label.
  std::optional<std::string> firstName;
  std::optional<std::string> lastName;
  // An ordered list, not a map, so that one label can occur twice and the order of its addresses
  // counts.
  foundation::DictionaryEntries emails;
  std::shared_ptr<const foundation::Data> thumbnail;
};

// An address book of people by record identifier that notes each identifier asked for; it is the row's
// person lookup.
struct Book {
  std::map<std::int32_t, BookPerson> people;
  // In the order of the calls, so a test can check both which record was looked up and that there
  // was one lookup per favourite.
  std::vector<std::int32_t> asked;

  // Tests read the asked list after the row is built, so the row has to call this very object and
  // not a copy of it.
  tapdeck::BookPerson operator()(std::int32_t recordId) {
    asked.push_back(recordId);
    auto found = people.find(recordId);
    // An unknown identifier gives an empty person, not a failure; the favourite still gets its
    // cell.
    if (found == people.end()) return {};
    const BookPerson& stored = found->second;
    tapdeck::BookPerson person;
    person.firstName = standin_values::toolkitText(stored.firstName);
    person.lastName = standin_values::toolkitText(stored.lastName);
    for (const auto& [label, address] : stored.emails) {
      person.emails.push_back({tk::Text(label.c_str()), toolkitValue(address)});
    }
    person.thumbnail = tk::standin::wrap<tk::Data>(stored.thumbnail);
    return person;
  }
};

// Equal by identity or by content; two nulls are equal, and a null never equals a value.
bool same(const ValuePtr& a, const ValuePtr& b) { return a == b || (a && b && *a == *b); }

}  // namespace

// The cases go into one array and one build, so the place of a case is also its cell's index and
// decides its frame. A favourite that is incomplete or not even a dictionary keeps its cell,
// otherwise the cells after it would move up.
TEST(ContactRow, OneCellPerFavouriteWithItsPersonsFaceNameAndRecord) {
  Book book;
  book.people[1] = {"anna", "berg", {{"", Value::string("anna@example.org")}}, nullptr};
  book.people[2] = {"eva",
                    "lund",
                    {{"_$!<Work>!$_", Value::string("eva@old.example")},
                     {"_$!<Home>!$_", Value::string("eva@home.example")},
                     {"_$!<Work>!$_", Value::string("eva@new.example")}},
                    nullptr};
  book.people[3] = {"piet", "mol", {}, photo()};
  book.people[4] = {std::nullopt, "zorn", {}, nullptr};
  book.people[5] = {"", "", {}, nullptr};
  // Four bytes that do not decode as an image: the person has a thumbnail, but the cell must fall
  // back to the initials "DK".
  book.people[6] = {"dora", "kwan", {}, std::make_shared<const foundation::Data>(foundation::Data{1, 2, 3, 4})};
  book.people[7] = {std::nullopt, std::nullopt, {}, photo()};

  struct Case {
    const char* name;
    ValuePtr entry;
    std::int32_t asked;  // the record identifier looked up
    // No value means the cell has no name; an empty string means it has an empty one.
    std::optional<std::string> label;
    bool hasPhoto;
    std::string initials;
    ValuePtr number;
    ValuePtr kind;
    foundation::Dictionary mail;
  };
  auto text = [](const char* s) { return Value::string(s); };
  const ValuePtr zero = Value::integer(0);
  // The identifier is read from the uid's text form, so text "2" looks up 2 and the real 1.9 looks
  // up 1. Without a uid, record 0 is still asked for. The number and kind are passed on as they
  // were stored, "1" staying text.
  const Case cases[] = {
      {"names, no photo, an address without a label", favourite(Value::integer(1)), 1, "anna", false, "AB",
       text("555 0100"), zero, {{"", text("anna@example.org")}}},
      {"the later address of a label is kept; uid and kind as text", favourite(text("2"), text("+1 555"), text("1")),
       2, "eva", false, "EL", text("+1 555"), text("1"),
       {{"_$!<Home>!$_", text("eva@home.example")}, {"_$!<Work>!$_", text("eva@new.example")}}},
      {"a photo takes the place of the initials", favourite(Value::integer(3)), 3, "piet", true, "", text("555 0100"),
       zero, {}},
      {"a photo without names", favourite(Value::integer(7)), 7, std::nullopt, true, "", text("555 0100"), zero, {}},
      {"a thumbnail that is no image gives initials", favourite(Value::integer(6)), 6, "dora", false, "DK",
       text("555 0100"), zero, {}},
      {"last name only: no label text", favourite(Value::integer(4)), 4, std::nullopt, false, "Z", text("555 0100"),
       zero, {}},
      {"empty names: an empty label and no initials", favourite(Value::integer(5)), 5, "", false, "",
       text("555 0100"), zero, {}},
      {"uid as a real: its text's leading integer", favourite(Value::real(1.9)), 1, "anna", false, "AB",
       text("555 0100"), zero, {{"", text("anna@example.org")}}},
      {"a uid that names nobody", favourite(Value::integer(999)), 999, std::nullopt, false, "", text("555 0100"), zero,
       {}},
      {"no uid: record 0, and no kind", favourite(nullptr, text("777"), nullptr), 0, std::nullopt, false, "",
       text("777"), nullptr, {}},
      {"not a dictionary", text("anna"), 0, std::nullopt, false, "", nullptr, nullptr, {}},
      {"the same person again", favourite(Value::integer(1)), 1, "anna", false, "AB", text("555 0100"), zero,
       {{"", text("anna@example.org")}}},
  };
  foundation::Array entries;
  for (const Case& c : cases) entries.push_back(c.entry);

  const ContactRow row = tapdeck::contactRow(toolkitValue(Value::array(entries)), book, 65, 120);

  ASSERT_EQ(row.cells.size(), std::size(cases));
  // Checked before the loop, which indexes both lists by case.
  ASSERT_EQ(book.asked.size(), std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.name);
    const tapdeck::ContactCell& cell = row.cells[k];
    EXPECT_EQ(book.asked[k], c.asked);
    EXPECT_EQ(cell.index, static_cast<std::int32_t>(k));
    // Cells stand side by side from 0 without gaps: the cell with index 2 starts at 130.
    EXPECT_EQ(cell.frame, Rect(65.0 * static_cast<double>(k), 0, 65, 65));
    EXPECT_EQ(standinText(cell.name), c.label);
    EXPECT_EQ(static_cast<bool>(cell.photo), c.hasPhoto);
    // The flag above has already compared the photo's presence; the pixel shows that it is the
    // person's image and was decoded.
    if (cell.photo) {
      EXPECT_EQ(tk::standin::raw<const ui::Image>(cell.photo)->pixelAt(1, 1), 0xFF336699u);
    }
    EXPECT_EQ(standin_values::text(cell.initials), c.initials);
    // Compares by content, with null standing for a key the favourite did not have.
    EXPECT_TRUE(same(standinValue(cell.phoneNumber), c.number));
    EXPECT_TRUE(same(standinValue(cell.kind), c.kind));
    const ValuePtr mail = standinValue(cell.mail);
    // The mail dictionary must exist even for a person without addresses, where it is empty.
    ASSERT_TRUE(mail);
    EXPECT_TRUE(*mail == *Value::dictionary(c.mail)) << mail->description();
  }
  // Twelve cases of 65 give 780, so favourites without a known person count toward the width too.
  EXPECT_EQ(row.contentWidth, 65.0 * static_cast<double>(std::size(cases)));
}

// A dictionary that looks like a single favourite is not taken for a list of one. Such input leads
// to no lookup, no cells and a width of 0.
TEST(ContactRow, AnythingButAnArrayGivesAnEmptyRow) {
  struct Case {
    const char* name;
    ValuePtr favourites;
  };
  const Case cases[] = {
      {"no file", nullptr},
      {"empty array", Value::array({})},
      {"dictionary root", Value::dictionary({{"ABUid", Value::integer(1)}})},
      {"text root", Value::string("favourites")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Book book;
    const ContactRow row = tapdeck::contactRow(toolkitValue(c.favourites), book, 65, 120);
    EXPECT_TRUE(row.cells.empty());
    EXPECT_TRUE(book.asked.empty());
    EXPECT_EQ(row.contentWidth, 0);
  }
}

// Cell positions, the label's top and the content width wrap in 32-bit arithmetic; the avatar's centre is
// the side halved and truncated toward zero; the avatar's side is taken in doubles.
TEST(ContactRow, MeasuresOfTheSideAndHeight) {
  struct Case {
    const char* name;
    std::int32_t side;
    double rowHeight;
    double cellCentreY;
    double buttonSide;
    double buttonCentre;
    double labelTop;
    double thirdCellLeft;
    double contentWidth;  // three favourites
  };
  const Case cases[] = {
      {"default", 65, 120, 50, 60, 32, 60, 130, 195},
      {"even side", 64, 120, 50, 59, 32, 59, 128, 192},
      {"fractional centre", 65, 121, 50.5, 60, 32, 60, 130, 195},
      {"zero", 0, 0, -10, -5, 0, -5, 0, 0},
      {"negative side: halved toward zero", -7, 120, 50, -12, -3, -12, -14, -21},
      {"largest side", kInt32Max, 120, 50, 2147483642.0, 1073741823, 2147483642.0, -2, 2147483645.0},
      {"smallest side", kInt32Min, 120, 50, -2147483653.0, -1073741824, 2147483643.0, 0, kInt32Min},
  };
  const ValuePtr three = Value::array({favourite(Value::integer(1)), favourite(Value::integer(2)),
                                       favourite(Value::integer(3))});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Book book;
    const ContactRow row = tapdeck::contactRow(toolkitValue(three), book, c.side, c.rowHeight);
    const auto side = static_cast<double>(c.side);
    EXPECT_EQ(row.cellCentreY, c.cellCentreY);
    EXPECT_EQ(row.buttonSide, c.buttonSide);
    EXPECT_EQ(row.buttonCentre, c.buttonCentre);
    EXPECT_EQ(row.labelFrame, Rect(0, c.labelTop, side, 30));
    ASSERT_EQ(row.cells.size(), 3u);
    EXPECT_EQ(row.cells[0].frame, Rect(0, 0, side, side));
    EXPECT_EQ(row.cells[1].frame, Rect(side, 0, side, side));
    EXPECT_EQ(row.cells[2].frame, Rect(c.thirdCellLeft, 0, side, side));
    EXPECT_EQ(row.contentWidth, c.contentWidth);
  }
}

// What a screen reader says for an avatar: first and last name, or the number as stored when both are
// missing or empty.
TEST(ContactRow, AccessibilityLabelIsTheFullNameElseTheNumber) {
  // The two names are joined by one space when both have text; a single name stands without a
  // stray space. The number is a fallback for when neither has text, and it keeps its brackets,
  // blanks and hyphens because separators are not removed here.
  struct Case {
    const char* name;
    BookPerson person;
    ValuePtr entry;  // the favourite, of person 1
    std::string label;
  };
  const ValuePtr one = Value::integer(1);
  // A number stored as an integer is spoken as its text form. With no number either, as for an
  // entry that is not a dictionary, the label is empty.
  const Case cases[] = {
      {"both names", {"anna", "berg", {}, nullptr}, favourite(one), "anna berg"},
      {"names kept as stored",
       {"Ana María", "de la Cruz", {}, photo()},
       favourite(one),
       "Ana María de la Cruz"},
      {"first name only", {"anna", std::nullopt, {}, nullptr}, favourite(one), "anna"},
      {"an empty last name is left out", {"anna", "", {}, nullptr}, favourite(one), "anna"},
      {"last name only", {std::nullopt, "berg", {}, nullptr}, favourite(one), "berg"},
      {"an empty first name is left out", {"", "berg", {}, nullptr}, favourite(one), "berg"},
      {"no names: the number as stored",
       {std::nullopt, std::nullopt, {}, nullptr},
       favourite(one, Value::string("+1 (555) 01-00")),
       "+1 (555) 01-00"},
      {"empty names: the number", {"", "", {}, nullptr}, favourite(one, Value::string("5550100")), "5550100"},
      {"a number stored as a number",
       {std::nullopt, std::nullopt, {}, nullptr},
       favourite(one, Value::integer(5550100)),
       "5550100"},
      {"a uid that names nobody", {"anna", "berg", {}, nullptr}, favourite(Value::integer(2)), "555 0100"},
      {"no names and no number", {std::nullopt, std::nullopt, {}, nullptr}, favourite(one, nullptr), ""},
      {"not a dictionary", {"anna", "berg", {}, nullptr}, Value::string("anna"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Book book;
    // The book holds person 1 alone, so the favourite with uid 2 finds nobody and falls back to
    // its number although the book has names.
    book.people[1] = c.person;
    const ContactRow row = tapdeck::contactRow(toolkitValue(Value::array({c.entry})), book, 65, 120);
    ASSERT_EQ(row.cells.size(), 1u);
    EXPECT_EQ(standin_values::text(row.cells[0].accessibilityLabel), c.label);
  }
}
