/*
 * Turns one vCard file into an address book and a favourites file. Data runs one way: the
 * favourites text is parsed, the file is read into cards, each card is mapped to a Person, and the
 * favourites are chosen as indexes into those people. Cards, people and chosen indexes share one
 * numbering, so an index means the same card throughout. Output is written last, after parsing,
 * reading and choosing have all had their chance to fail.
 */
#include "libs/contacts/ContactsDevice.h"

#include <optional>

#include "addressbook/AddressBookBuilder.h"
#include "foundation/DevicePaths.h"
#include "foundation/PropertyList.h"
#include "libs/contacts/FavouritesChoice.h"
#include "libs/contacts/PersonMapping.h"
#include "libs/contacts/Thumbnail.h"
#include "libs/vcard/VCardReader.h"

namespace contacts {

namespace fs = std::filesystem;
using foundation::Value;

namespace {

std::string at(const fs::path& file, int line) { return file.string() + ":" + std::to_string(line) + ": "; }

// "the card of line 1 (Ada Okafor)": the card's line and, when it has one, its name.
std::string cardOf(const vcard::Contact& contact, const Person& person) {
  std::string name = person.formattedName;
  // The space is added only when both parts exist, so a card with just the last name Okafor gives
  // "Okafor" without a leading blank.
  if (name.empty()) name = person.first.value_or("") + (person.first && person.last ? " " : "") + person.last.value_or("");
  return "the card of line " + std::to_string(contact.line) + (name.empty() ? "" : " (" + name + ")");
}

// The thumbnail of a card's photo; nothing, with a warning, for one given by URL or one that does not decode.
std::optional<foundation::Data> thumbnailOf(const vcard::Contact& contact, const Person& person, const fs::path& file,
                                            std::vector<std::string>& warnings) {
  const vcard::Photo& photo = *contact.photo;
  std::string reason;
  std::optional<std::vector<std::uint8_t>> bytes;
  switch (photo.kind) {
    case vcard::Photo::Kind::Reference:
      reason = "the photo is given by URL (" + photo.text + ")";
      break;
    case vcard::Photo::Kind::Unreadable:
      reason = photo.text;
      break;
    case vcard::Photo::Kind::Inline:
      bytes = Thumbnail::make(photo.bytes, reason);
      break;
  }
  // A reference, an unreadable photo and a failed scaling all leave bytes unset and reason filled,
  // so this one test serves all three.
  if (!bytes) {
    warnings.push_back(at(file, photo.line) + reason + "; " + cardOf(contact, person) + " is kept without a photo");
    return std::nullopt;
  }
  return foundation::Data(bytes->begin(), bytes->end());
}

}  // namespace

bool ContactsDevice::write(const Source& source, const fs::path& root, Report& report) {
  auto fail = [&report, &source](const std::string& reason) {
    report.error = source.file.string() + ": " + reason;
    return false;
  };
  std::string error;
  auto choice = FavouritesChoice::parse(source.favourites, error);
  if (!choice) {
    report.error = error;
    return false;
  }
  auto text = vcard::VCardReader::readFile(source.file, error);
  if (!text) return fail(error);

  vcard::VCardReader::Result read = vcard::VCardReader::read(*text);
  text.reset();
  for (const auto& warning : read.warnings) report.warnings.push_back(at(source.file, warning.line) + warning.message);
  // Comes after the warnings are copied, so a file whose cards were all skipped still reports the
  // reason for each.
  if (read.contacts.empty()) return fail("no readable card");

  std::vector<Person> people;
  people.reserve(read.contacts.size());
  for (const vcard::Contact& contact : read.contacts) people.push_back(PersonMapping::map(contact));
  auto chosen = choice->choose(people, error);
  if (!chosen) return fail(error);

  addressbook::AddressBookBuilder book;
  for (std::size_t i = 0; i < people.size(); ++i) {
    const Person& person = people[i];
    // The favourites below do not use this id but work it out from the index, so every person must
    // be added here, in order, with none skipped.
    std::int32_t id = book.addPerson(person.first, person.last);
    for (const auto& [label, address] : person.emails) book.addEmail(id, label, address);
    if (!read.contacts[i].photo) continue;
    if (auto thumbnail = thumbnailOf(read.contacts[i], person, source.file, report.warnings)) {
      book.setThumbnail(id, std::move(*thumbnail));
    }
  }

  foundation::Array favourites;
  for (std::size_t index : *chosen) {
    // The number can be dereferenced because choose returns only indexes of people who have one.
    // Index 2, the third card, gives ABUid 3.
    favourites.push_back(Value::dictionary({{"Value", Value::string(*people[index].favouriteNumber)},
                                            {"EntryType", Value::integer(0)},
                                            {"ABUid", Value::integer(static_cast<std::int64_t>(index) + 1)}}));
  }
  fs::path favouritesFile = foundation::pathInRoot(root, foundation::kFavouritesPath);
  std::error_code ec;
  fs::create_directories(favouritesFile.parent_path(), ec);
  if (!foundation::writePropertyListFile(favouritesFile, *Value::array(favourites), foundation::PlistFormat::Binary)) {
    report.error = "cannot write " + favouritesFile.string();
    return false;
  }
  if (!book.write(root)) {
    report.error = "cannot write the address book under " + root.string();
    return false;
  }
  // The counts are set only on this path, so after a failure they keep the values the caller
  // passed in.
  report.people = people.size();
  report.favourites = chosen->size();
  return true;
}

}  // namespace contacts
