#pragma once

// The files of the device the extension reads.
namespace tk {

// The Phone application's favourites.
inline constexpr const char* kFavouritesPath = "/User/Library/Preferences/com.apple.mobilephone.speeddial.plist";
// Tapdeck's settings, and the pictures it installs: the avatars' mask and the option buttons' images.
inline constexpr const char* kTapdeckSettingsPath = "/User/Library/Preferences/com.orlendt.tapdeck.plist";
inline constexpr const char* kMaskImagePath = "/Library/Application Support/Tapdeck/mask.png";
inline constexpr const char* kFaceTimeImagePath = "/Library/Application Support/Tapdeck/faceTime_Tapdeck.png";
inline constexpr const char* kPhoneImagePath = "/Library/Application Support/Tapdeck/phone_Tapdeck.png";
inline constexpr const char* kMessageImagePath = "/Library/Application Support/Tapdeck/message_Tapdeck.png";
inline constexpr const char* kMailImagePath = "/Library/Application Support/Tapdeck/email_Tapdeck.png";

}  // namespace tk
