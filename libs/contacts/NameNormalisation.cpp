/*
 * Composes text through GLib, checking the encoding first because g_utf8_normalize expects valid
 * UTF-8, and keeps the input when GLib returns null.
 */
#include "libs/contacts/NameNormalisation.h"

#include <glib.h>

#include <memory>

namespace contacts {

std::string nfc(std::string_view text) {
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return std::string(text);
  std::unique_ptr<gchar, decltype(&g_free)> normal(
      g_utf8_normalize(text.data(), static_cast<gssize>(text.size()), G_NORMALIZE_NFC), &g_free);
  return normal ? std::string(normal.get()) : std::string(text);
}

}  // namespace contacts
