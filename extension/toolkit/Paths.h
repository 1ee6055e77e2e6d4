/*
 * Fixed absolute paths as compile-time constants; being inline, each is one shared definition
 * however many sources include the header.
 */
#pragma once

// Files of the device the extension reads.
namespace tapdeck {

// The same string stands in toolkit/DevicePaths.h as tk::kTapdeckSettingsPath; changing one does
// not change the other.
inline constexpr const char* kSettingsPath = "/User/Library/Preferences/com.orlendt.tapdeck.plist";
inline constexpr const char* kFavouritesPath = "/User/Library/Preferences/com.apple.mobilephone.speeddial.plist";
inline constexpr const char* kMaskImagePath = "/Library/Application Support/Tapdeck/mask.png";
inline constexpr const char* kFaceTimeImagePath = "/Library/Application Support/Tapdeck/faceTime_Tapdeck.png";
inline constexpr const char* kPhoneImagePath = "/Library/Application Support/Tapdeck/phone_Tapdeck.png";
inline constexpr const char* kMessageImagePath = "/Library/Application Support/Tapdeck/message_Tapdeck.png";
inline constexpr const char* kMailImagePath = "/Library/Application Support/Tapdeck/email_Tapdeck.png";

}  // namespace tapdeck
