#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The encodings a vCard value may arrive in, undone one layer at a time: transfer encoding
// (quoted-printable, base64), character set, then backslash escapes.
namespace vcard {

// Quoted-printable (RFC 2045): "=XY" gives the byte 0xXY; "=" before a line break is a soft break and
// vanishes. A "=" followed by anything else stays as it is.
std::string decodeQuotedPrintable(std::string_view text);

// Base64, white space anywhere ignored, padding optional. Nothing when another character appears.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text);

// Bytes in the named character set (any name iconv knows, case-insensitive) as UTF-8. Without a name,
// bytes that are valid UTF-8 are taken as they are and others are read as Windows-1252 (its five
// unassigned bytes as ISO-8859-1). Nothing, with a reason, for an unknown set or bytes invalid in it.
std::optional<std::string> toUtf8(std::string_view bytes, std::optional<std::string_view> charset, std::string& error);

// Backslash escapes of a text value: "\n" and "\N" a line break, "\," "\;" "\:" and "\\" the character
// itself. A backslash before anything else, or at the end, stays.
std::string unescapeText(std::string_view text);

// The parts of a structured value (N), split at semicolons that are not escaped, each unescaped.
std::vector<std::string> splitComponents(std::string_view text);

// The payload of a data: URI (RFC 2397) with its media type. Nothing, with a reason, when the text is
// not a data: URI or its payload does not decode.
struct DataUri {
  std::string mediaType;
  std::vector<std::uint8_t> bytes;
};
std::optional<DataUri> decodeDataUri(std::string_view uri, std::string& error);

}  // namespace vcard
