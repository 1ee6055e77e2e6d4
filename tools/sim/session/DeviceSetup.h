#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "libs/contacts/ContactsDevice.h"

namespace sim {

// The device a run plays on: a scratch copy of the given root (so a run never changes the root's
// files), optionally with the user's files taken from a device backup or made from a vCard file, over
// the built-in layer that holds the extension's install.
class DeviceSetup {
 public:
  struct Options {
    std::filesystem::path root;
    std::optional<std::filesystem::path> backup;
    // Empty for none.
    std::filesystem::path builtInLayer;
    // The favourites and the address book made from a vCard file, in place of the root's.
    std::optional<contacts::ContactsDevice::Source> contacts = std::nullopt;
    // How reports name where the files came from; made from the options above when not set.
    std::optional<std::string> description = std::nullopt;
  };

  // Null with a message when the root or a backup file is missing, the copy fails or the vCard file
  // gives no device. Warnings about the vCard file's cards ("FILE:LINE: reason") go to warnings if given.
  static std::unique_ptr<DeviceSetup> create(const Options& options, std::string& error,
                                             std::vector<std::string>* warnings = nullptr);
  // Where the device's files come from, in words: "ROOT, with the contacts of FILE (favourites: all)".
  static std::string describe(const Options& options);

  ~DeviceSetup();
  DeviceSetup(const DeviceSetup&) = delete;
  DeviceSetup& operator=(const DeviceSetup&) = delete;

  // The scratch root first, then the built-in layer if any.
  std::vector<std::filesystem::path> layers() const;
  const std::filesystem::path& scratchRoot() const { return scratch_; }

  // Edits of the scratch copy's settings file. Setting a key into a missing or broken file starts
  // from an empty dictionary. False when the file cannot be written.
  bool setSetting(const std::string& key, const foundation::ValuePtr& value) const;
  bool unsetSetting(const std::string& key) const;
  bool removeSettings() const;
  bool garbleSettings() const;

  // The backup's file names: the SHA-1 of each file's domain and path.
  static constexpr const char* kBackupFavourites = "b64e73540b6221bffc16b18f2205e1335e31d7d8";
  static constexpr const char* kBackupAddressBook = "31bb7ba8914766d4ba40d6dfb6113c8b614be442";
  static constexpr const char* kBackupAddressBookImages = "cd6702cea29fe89cf280a76794405adb17f9a0ee";

 private:
  DeviceSetup(std::filesystem::path scratch, std::filesystem::path builtInLayer)
      : scratch_(std::move(scratch)), builtInLayer_(std::move(builtInLayer)) {}

  std::filesystem::path settingsFile() const;
  foundation::Dictionary readSettings() const;
  bool writeSettings(const foundation::Dictionary& settings) const;

  std::filesystem::path scratch_;
  std::filesystem::path builtInLayer_;
};

}  // namespace sim
