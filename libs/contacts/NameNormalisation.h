#pragma once

#include <string>
#include <string_view>

namespace contacts {

// The text in Unicode normalisation form C (composed: "e" followed by a combining acute accent becomes
// "é"), so that names typed or stored in either form compare equal byte for byte. Text that is not
// valid UTF-8 comes back as it is.
std::string nfc(std::string_view text);

}  // namespace contacts
