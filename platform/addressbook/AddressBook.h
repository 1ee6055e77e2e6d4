#pragma once

#include "foundation/DevicePaths.h"
#include "foundation/Value.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The address book as the device keeps it: two SQLite files, opened read-only and never changed
// (no journal, write-ahead log or shared-memory file is created beside them). The lookups are prepared
// once per connection and reused. A people file that is missing, damaged or lacks a table finds nobody; a
// lock held by a writer is not waited for.
//
// The device's book keeps its connections when the last handle goes, with their prepared lookups and page
// caches, and the next handle takes them over when the device's layers and both files are unchanged
// (same file, size, times and header). A handle reads both files as one snapshot.
namespace addressbook {

// The two files' device paths.
using foundation::kImagesDatabasePath;
using foundation::kPeopleDatabasePath;

// Values of ABMultiValue.property.
inline constexpr int kPhoneMultiValueProperty = 3;
inline constexpr int kEmailMultiValueProperty = 4;

class AddressBook {
 public:
  // Texts as the platform hands them out; null where the stored value is null.
  struct Names {
    foundation::ValuePtr first;
    foundation::ValuePtr last;
  };
  struct LabelledValue {
    foundation::ValuePtr label;  // one value per distinct label, shared by the handle's lookups
    foundation::ValuePtr value;
  };

  // Opens the files of the device's file system.
  static std::shared_ptr<AddressBook> openDeviceBook();
  // Opens the given host files; either may be missing. Never shares connections.
  static std::shared_ptr<AddressBook> open(const std::filesystem::path& peopleFile,
                                           const std::filesystem::path& imagesFile);

  AddressBook(const AddressBook&) = delete;
  AddressBook& operator=(const AddressBook&) = delete;
  ~AddressBook();

  // Nothing when no person has that record identifier.
  std::optional<Names> person(std::int32_t recordId);
  // The person's values of one ABMultiValue property, in stored order.
  std::vector<LabelledValue> multiValues(std::int32_t recordId, int property);
  // Null when the person has no image of that format.
  std::shared_ptr<const foundation::Data> imageData(std::int32_t recordId, int format);

 private:
  struct Connections;
  explicit AddressBook(std::unique_ptr<Connections> connections);
  static std::unique_ptr<Connections> connect(const std::filesystem::path& peopleFile,
                                              const std::filesystem::path& imagesFile);
  // Swaps the device book's connections kept while no handle holds them with the given ones.
  static std::unique_ptr<Connections> exchangeIdle(std::unique_ptr<Connections> connections);
  // The text of a label by its ROWID in ABMultiValueLabel, looked up once per handle; null for no label.
  foundation::ValuePtr label(std::optional<std::int64_t> id);

  std::unique_ptr<Connections> connections_;
};

}  // namespace addressbook
