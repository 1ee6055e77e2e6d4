// vCard text through the reader, then each card through the mapping to a person and its photo through
// the thumbnail maker; the favourites are chosen by a name, which exercises the close-match search.
#include <cstdint>
#include <string_view>

#include "libs/contacts/FavouritesChoice.h"
#include "libs/contacts/PersonMapping.h"
#include "libs/contacts/Thumbnail.h"
#include "libs/vcard/VCardReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  vcard::VCardReader::Result result = vcard::VCardReader::read(text);
  std::vector<contacts::Person> people;
  for (const vcard::Contact& contact : result.contacts) {
    people.push_back(contacts::PersonMapping::map(contact));
    if (!contact.photo || contact.photo->kind != vcard::Photo::Kind::Inline) continue;
    std::string error;
    (void)contacts::Thumbnail::make(contact.photo->bytes, error);
  }
  std::string error;
  for (const char* choice : {"all", "1", "Ann Berg, zo\xC3\xAB", "\"Berg, Ann\", \"Ann \"\"B\"\"\""}) {
    if (auto chosen = contacts::FavouritesChoice::parse(choice, error)) (void)chosen->choose(people, error);
  }
  return 0;
}
