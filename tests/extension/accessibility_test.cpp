// What a screen reader finds in the row, read through the platform's accessibility walk of the window.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "addressbook/AddressBookBuilder.h"
#include "foundation/Value.h"
#include "host/ExtensionProbe.h"
#include "support/DeviceFixture.h"
#include "ui/AccessibilityElements.h"

using foundation::Value;
using foundation::ValuePtr;

namespace {

// One favourite together with its address book record. A null kind leaves EntryType out of the
// entry, which is a different case from the number 0, and kind may also be a string.
struct Person {
  std::optional<std::string> first;
  std::optional<std::string> last;
  std::string number;
  ValuePtr kind;
  std::vector<std::string> mails;
};

// The parts of an accessibility element that the tests compare, copied out so that the expected
// lists can be written without views.
struct Heard {
  std::string label;
  ui::AccessibilityTraits traits;
  bool visible;

  friend bool operator==(const Heard&, const Heard&) = default;
};

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of Heard;
// failed comparisons then print readable elements.
void PrintTo(const Heard& h, std::ostream* os) {
  *os << '"' << h.label << "\" traits " << h.traits << (h.visible ? " visible" : " invisible");
}

// What each avatar and option is expected to be: an element with the button trait and no other.
Heard button(std::string label, bool visible = true) {
  return {std::move(label), ui::kAccessibilityTraitButton, visible};
}

class RowAccessibilityTest : public ::testing::Test {
 protected:
  // A row of the given people in order (record ids from 1), presented, the slide-in over.
  void present(const std::vector<Person>& people) {
    // The address book and the favourites are both written before the host starts, so that they
    // are in place when the row is presented. host and slider are set anew on each call, since the
    // test presents one row per case.
    addressbook::AddressBookBuilder book;
    foundation::Array entries;
    for (const Person& person : people) {
      // The id returned here goes into ABUid below and ties the favourite to this record, from
      // which the name and mail addresses come; the number comes from the favourite itself.
      std::int32_t id = book.addPerson(person.first, person.last);
      for (const std::string& mail : person.mails) book.addEmail(id, "_$!<Home>!$_", mail);
      foundation::Dictionary entry{{"ABUid", Value::integer(id)}, {"Value", Value::string(person.number)}};
      if (person.kind) entry["EntryType"] = person.kind;
      entries.push_back(Value::dictionary(entry));
    }
    device.writeAddressBook(book);
    device.writeFavourites(entries);
    host = &device.startHost();
    host->present();
    slider = probe::slider(*host);
    // ASSERT_TRUE returns from the function it stands in, which therefore has to return void.
    ASSERT_TRUE(slider);
    host->advance(1);
  }

  // The elements inside the row, in reading order.
  std::vector<Heard> rowElements() const {
    std::vector<Heard> heard;
    // The walk covers the whole window, so elements outside the slider are dropped; the order of
    // the rest is kept, as the tests compare it.
    for (const ui::AccessibilityElement& element : ui::accessibilityElements(host->window(), host->now())) {
      if (element.view->isDescendantOf(slider.get()))
        heard.push_back({element.label, element.traits, element.visible});
    }
    return heard;
  }

  // k counts the contacts from 0. The clock is moved on after the tap so that the elements are
  // read once the options have fanned out.
  void tapContact(std::size_t k) {
    host->tap(probe::windowCenter(*probe::button(slider.get(), k)));
    host->advance(1);
  }

  DeviceFixture device;
  // Not owned here; it points to the host that the device fixture returned from startHost().
  host::Host* host = nullptr;
  std::shared_ptr<ui::ScrollView> slider;
};

// Each case fans out the first of two contacts; the second, Bea Lind, is moved out of view.
TEST_F(RowAccessibilityTest, AFannedOutRowReadsTheContactsAndTheirOptions) {
  const std::vector<std::string> oneMail = {"ada@example.org"};
  // avatar is the label expected for the first contact before and after the tap, and options are
  // the elements that the tap adds, in reading order.
  struct Case {
    const char* what;
    Person person;
    std::string avatar;
    std::vector<Heard> options;
  };
  const std::string name = "Ada Okafor";
  // The kind picks the first option: missing or 0 gives Call, 1 gives FaceTime, 2 and above give
  // FaceTime Audio, and the string "1" counts like the number. Mail appears only for a contact
  // with an address. An empty first name is treated like a missing one, so "" and "Okafor" read as
  // "Okafor", and without names the number is read with its punctuation.
  const Case cases[] = {
      {"a phone call, without mail",
       {"Ada", "Okafor", "555 0142", Value::integer(0), {}},
       name,
       {button("Call Ada Okafor"), button("Message Ada Okafor")}},
      {"a phone call, with mail",
       {"Ada", "Okafor", "555 0142", Value::integer(0), oneMail},
       name,
       {button("Call Ada Okafor"), button("Message Ada Okafor"), button("Mail Ada Okafor")}},
      {"no kind is a phone call",
       {"Ada", "Okafor", "555 0142", nullptr, {}},
       name,
       {button("Call Ada Okafor"), button("Message Ada Okafor")}},
      {"FaceTime, with mail",
       {"Ada", "Okafor", "555 0142", Value::integer(1), oneMail},
       name,
       {button("FaceTime Ada Okafor"), button("Message Ada Okafor"), button("Mail Ada Okafor")}},
      {"FaceTime, without mail",
       {"Ada", "Okafor", "555 0142", Value::string("1"), {}},
       name,
       {button("FaceTime Ada Okafor"), button("Message Ada Okafor")}},
      {"FaceTime audio, with mail",
       {"Ada", "Okafor", "555 0142", Value::integer(2), oneMail},
       name,
       {button("FaceTime Audio Ada Okafor"), button("Message Ada Okafor"), button("Mail Ada Okafor")}},
      {"FaceTime audio above 2, without mail",
       {"Ada", "Okafor", "555 0142", Value::string("3"), {}},
       name,
       {button("FaceTime Audio Ada Okafor"), button("Message Ada Okafor")}},
      {"first name only",
       {"Ada", std::nullopt, "555 0142", Value::integer(0), oneMail},
       "Ada",
       {button("Call Ada"), button("Message Ada"), button("Mail Ada")}},
      {"last name only",
       {"", "Okafor", "555 0142", Value::integer(2), {}},
       "Okafor",
       {button("FaceTime Audio Okafor"), button("Message Okafor")}},
      {"no name: the number as stored",
       {std::nullopt, std::nullopt, "(555) 01-42", Value::integer(1), {}},
       "(555) 01-42",
       {button("FaceTime (555) 01-42"), button("Message (555) 01-42")}},
  };
  // The same second contact in each case, there to show what happens to the contacts that were not
  // tapped.
  const Person bea{"Bea", "Lind", "555 0199", Value::integer(0), {}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    present({c.person, bea});
    EXPECT_EQ(rowElements(), (std::vector<Heard>{button(c.avatar), button("Bea Lind")}))
        << "the avatars alone: the names under them are not read apart";

    tapContact(0);

    // Bea Lind stays in the list but is marked invisible, as the fan-out has moved her out of
    // view. The options follow both avatars, so they are appended after her.
    std::vector<Heard> expected = {button(c.avatar), button("Bea Lind", false)};
    expected.insert(expected.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(rowElements(), expected);
  }
}

}  // namespace
