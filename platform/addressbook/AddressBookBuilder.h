#pragma once

#include "foundation/Value.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Writes an address book in the device's layout, for tools and tests; the platform itself never writes one.
namespace addressbook {

class AddressBookBuilder {
 public:
  // Record identifiers are given out from 1 in the order of the calls.
  std::int32_t addPerson(std::optional<std::string> first, std::optional<std::string> last);
  // A label of nothing stores a value without a label; labels are stored as given ("_$!<Home>!$_").
  void addEmail(std::int32_t person, std::optional<std::string> label, std::string address);
  void addPhone(std::int32_t person, std::optional<std::string> label, std::string number);
  void setThumbnail(std::int32_t person, foundation::Data encodedImage);

  // Writes <deviceRoot>/User/Library/AddressBook/AddressBook.sqlitedb and AddressBookImages.sqlitedb,
  // replacing files already there. False when a file cannot be written.
  bool write(const std::filesystem::path& deviceRoot) const;

 private:
  struct PersonEntry {
    std::int32_t recordId;
    std::optional<std::string> first;
    std::optional<std::string> last;
  };
  struct MultiValueEntry {
    std::int32_t recordId;
    int property;
    std::optional<std::string> label;
    std::string value;
  };
  struct ThumbnailEntry {
    std::int32_t recordId;
    foundation::Data data;
  };

  bool writePeople(const std::filesystem::path& file) const;
  bool writeImages(const std::filesystem::path& file) const;

  std::vector<PersonEntry> people_;
  std::vector<MultiValueEntry> multiValues_;
  std::vector<ThumbnailEntry> thumbnails_;
};

}  // namespace addressbook
