#include "tools/sim/session/DeviceSetup.h"

#include <stdlib.h>

#include <fstream>

#include "foundation/DevicePaths.h"
#include "foundation/PropertyList.h"
#include "tools/sim/support/OutputFile.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> makeScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "tapdeck-sim-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return std::nullopt;
  return fs::path(pattern);
}

// A backup file lies at the top of the backup folder or in the folder named by its first two digits.
std::optional<fs::path> findBackupFile(const fs::path& backup, const std::string& name) {
  std::error_code ec;
  for (const fs::path& candidate : {backup / name, backup / name.substr(0, 2) / name}) {
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

bool copyFromBackup(const fs::path& backup, const fs::path& scratch, std::string& error) {
  struct Entry {
    const char* name;
    const char* devicePath;
    const char* what;
  };
  const Entry entries[] = {
      {DeviceSetup::kBackupFavourites, foundation::kFavouritesPath, "the favourites file"},
      {DeviceSetup::kBackupAddressBook, foundation::kPeopleDatabasePath, "the address book"},
      {DeviceSetup::kBackupAddressBookImages, foundation::kImagesDatabasePath, "the address book's images"},
  };
  for (const Entry& entry : entries) {
    auto found = findBackupFile(backup, entry.name);
    if (!found) {
      error = "backup " + backup.string() + " lacks " + entry.what + " (" + entry.name + ", at the top or under " +
              std::string(entry.name, 2) + "/)";
      return false;
    }
    fs::path target = foundation::pathInRoot(scratch, entry.devicePath);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) fs::remove(target.string() + suffix, ec);
    if (!fs::copy_file(*found, target, fs::copy_options::overwrite_existing, ec)) {
      error = "cannot copy " + found->string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<DeviceSetup> DeviceSetup::create(const Options& options, std::string& error,
                                                 std::vector<std::string>* warnings) {
  std::error_code ec;
  if (!fs::is_directory(options.root, ec)) {
    error = "device root " + options.root.string() + " is not a folder";
    return nullptr;
  }
  if (options.backup && !fs::is_directory(*options.backup, ec)) {
    error = "backup " + options.backup->string() + " is not a folder";
    return nullptr;
  }
  auto scratch = makeScratchFolder();
  if (!scratch) {
    error = "cannot make a scratch folder in " + fs::temp_directory_path().string();
    return nullptr;
  }
  std::unique_ptr<DeviceSetup> setup(new DeviceSetup(*scratch, options.builtInLayer));
  fs::copy(options.root, *scratch, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (ec) {
    error = "cannot copy the device root " + options.root.string() + ": " + ec.message();
    return nullptr;
  }
  if (options.backup && !copyFromBackup(*options.backup, *scratch, error)) return nullptr;
  if (options.contacts) {
    contacts::ContactsDevice::Report report;
    bool written = contacts::ContactsDevice::write(*options.contacts, *scratch, report);
    if (warnings) warnings->insert(warnings->end(), report.warnings.begin(), report.warnings.end());
    if (!written) {
      error = report.error;
      return nullptr;
    }
  }
  return setup;
}

DeviceSetup::~DeviceSetup() {
  std::error_code ec;
  fs::remove_all(scratch_, ec);
}

std::vector<fs::path> DeviceSetup::layers() const {
  std::vector<fs::path> result{scratch_};
  if (!builtInLayer_.empty()) result.push_back(builtInLayer_);
  return result;
}

fs::path DeviceSetup::settingsFile() const { return foundation::pathInRoot(scratch_, foundation::kTapdeckSettingsPath); }

foundation::Dictionary DeviceSetup::readSettings() const {
  foundation::ValuePtr root = foundation::readPropertyListFile(settingsFile());
  if (!root || !root->asDictionary()) return {};
  return {root->asDictionary()->begin(), root->asDictionary()->end()};
}

bool DeviceSetup::writeSettings(const foundation::Dictionary& settings) const {
  std::error_code ec;
  fs::create_directories(settingsFile().parent_path(), ec);
  return foundation::writePropertyListFile(settingsFile(), *foundation::Value::dictionary(settings),
                                           foundation::PlistFormat::Xml);
}

bool DeviceSetup::setSetting(const std::string& key, const foundation::ValuePtr& value) const {
  foundation::Dictionary settings = readSettings();
  settings[key] = value;
  return writeSettings(settings);
}

bool DeviceSetup::unsetSetting(const std::string& key) const {
  std::error_code ec;
  if (!fs::exists(settingsFile(), ec)) return true;
  foundation::Dictionary settings = readSettings();
  settings.erase(key);
  return writeSettings(settings);
}

bool DeviceSetup::removeSettings() const {
  std::error_code ec;
  fs::remove(settingsFile(), ec);
  return !ec;
}

bool DeviceSetup::garbleSettings() const {
  return !OutputFile::replace(settingsFile(), "bplist00 this is not a property list \x01\x02\x03");
}

std::string DeviceSetup::describe(const Options& options) {
  if (options.description) return *options.description;
  std::string root = options.root.string();
  if (options.backup) root += ", with the favourites and address book of the backup " + options.backup->string();
  if (options.contacts) {
    root += ", with the contacts of " + options.contacts->file.string() + " (favourites: " + options.contacts->favourites + ")";
  }
  if (options.builtInLayer.empty()) root += ", bare";
  return root;
}

}  // namespace sim
