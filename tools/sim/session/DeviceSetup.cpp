#include "tools/sim/session/DeviceSetup.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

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

// The folder of the property lists that are written in place (the settings a scenario sets, the
// favourites a vCard file makes): a file under it gets a copy of its own. Every other file of the device
// is only read, or removed before it is written again (the address book a vCard file makes, the files
// of a backup), so a hard link to the root's file serves as a copy.
constexpr const char* kRewrittenInPlace = "User/Library/Preferences";

bool isRewrittenInPlace(const fs::path& relative) {
  auto part = relative.begin();
  for (const fs::path& folder : fs::path(kRewrittenInPlace)) {
    if (part == relative.end() || *part != folder) return false;
    ++part;
  }
  return true;
}

// A copy of the file that shares its blocks with the source where the file system can (a reflink),
// else a plain copy.
void copyFileContents(const fs::path& source, const fs::path& target, std::error_code& ec) {
  int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (from >= 0) {
    int to = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool cloned = to >= 0 && ::ioctl(to, FICLONE, from) == 0;
    if (to >= 0) ::close(to);
    ::close(from);
    if (cloned) {
      fs::permissions(target, fs::status(source, ec).permissions(), ec);
      return;
    }
    if (to >= 0) fs::remove(target, ec);
  }
  fs::copy_file(source, target, ec);
}

// The root's tree into the scratch folder: folders made, symbolic links copied as links, each file
// hard-linked where it may be shared (see kRewrittenInPlace) and the file system allows, else copied.
void copyRoot(const fs::path& root, const fs::path& scratch, std::error_code& ec) {
  fs::recursive_directory_iterator it(root, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::path relative = it->path().lexically_relative(root);
    const fs::path target = scratch / relative;
    fs::file_status status = it->symlink_status(ec);
    if (ec) return;
    if (fs::is_symlink(status)) {
      fs::copy_symlink(it->path(), target, ec);
    } else if (fs::is_directory(status)) {
      fs::create_directory(target, it->path(), ec);
    } else if (fs::is_regular_file(status)) {
      std::error_code linkError;
      if (isRewrittenInPlace(relative)) {
        copyFileContents(it->path(), target, ec);
      } else {
        fs::create_hard_link(it->path(), target, linkError);
        if (linkError) copyFileContents(it->path(), target, ec);
      }
    } else {
      ec = std::make_error_code(std::errc::not_supported);
    }
    if (ec) return;
  }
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
    // Removed first: the root's file may be linked to it.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(target.string() + suffix, ec);
    if (!fs::copy_file(*found, target, ec)) {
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
  copyRoot(options.root, *scratch, ec);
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
