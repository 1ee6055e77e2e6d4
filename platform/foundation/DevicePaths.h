#pragma once

#include <filesystem>
#include <string_view>

// The files of the device that the platform, the extension and the tools read or write, as device paths
// (see DeviceRoot).
namespace foundation {

// The Phone application's favourites.
inline constexpr const char* kFavouritesPath =
    "/User/Library/Preferences/com.apple.mobilephone.speeddial.plist";

// The address book: its people, and their pictures.
inline constexpr const char* kPeopleDatabasePath = "/User/Library/AddressBook/AddressBook.sqlitedb";
inline constexpr const char* kImagesDatabasePath = "/User/Library/AddressBook/AddressBookImages.sqlitedb";

// The folder whose libraries are loaded into the switcher's process.
inline constexpr const char* kDynamicLibrariesFolder = "/Library/MobileSubstrate/DynamicLibraries";

// Tapdeck's settings, and the pictures it installs: the avatars' mask and the option buttons' images.
inline constexpr const char* kTapdeckSettingsPath = "/User/Library/Preferences/com.orlendt.tapdeck.plist";
inline constexpr const char* kMaskImagePath = "/Library/Application Support/Tapdeck/mask.png";
inline constexpr const char* kFaceTimeImagePath = "/Library/Application Support/Tapdeck/faceTime_Tapdeck.png";
inline constexpr const char* kPhoneImagePath = "/Library/Application Support/Tapdeck/phone_Tapdeck.png";
inline constexpr const char* kMessageImagePath = "/Library/Application Support/Tapdeck/message_Tapdeck.png";
inline constexpr const char* kMailImagePath = "/Library/Application Support/Tapdeck/email_Tapdeck.png";

// Where a device path lies in one folder standing for the device's root, whether or not it is there: for
// tools and tests that write a device. Reading goes through DeviceRoot, which looks in every layer.
inline std::filesystem::path pathInRoot(const std::filesystem::path& root, std::string_view devicePath) {
  return root / std::filesystem::path(devicePath).relative_path();
}

}  // namespace foundation
