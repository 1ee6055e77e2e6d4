#include "libs/vcard/ValueDecoding.h"


#include <glib.h>
#include <iconv.h>
#include <uriparser/Uri.h>

#include <cerrno>
#include <memory>

#include "libs/vcard/AsciiText.h"

namespace vcard {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool isBase64Character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
         c == '=';
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

struct IconvCloser {
  void operator()(iconv_t* descriptor) const {
    iconv_close(*descriptor);
    delete descriptor;
  }
};
using Converter = std::unique_ptr<iconv_t, IconvCloser>;

Converter openConverter(const std::string& from) {
  iconv_t descriptor = iconv_open("UTF-8", from.c_str());
  if (descriptor == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return Converter(new iconv_t(descriptor));
}

// Nothing when the bytes are not valid in the set (or end inside a character).
std::optional<std::string> convert(iconv_t descriptor, std::string_view bytes) {
  std::string out;
  out.resize(bytes.size() * 4 + 16);
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* outPointer = out.data();
  std::size_t outLeft = out.size();
  while (inLeft > 0) {
    if (iconv(descriptor, &in, &inLeft, &outPointer, &outLeft) != static_cast<std::size_t>(-1)) continue;
    if (errno != E2BIG) return std::nullopt;
    std::size_t used = out.size() - outLeft;
    out.resize(out.size() * 2);
    outPointer = out.data() + used;
    outLeft = out.size() - used;
  }
  // Flushes a stateful encoding's shift back to its initial state.
  if (iconv(descriptor, nullptr, nullptr, &outPointer, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

std::string decodeQuotedPrintable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '=') {
      out += c;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\n') {
      i += 1;
      continue;
    }
    if (i + 2 < text.size() && text[i + 1] == '\r' && text[i + 2] == '\n') {
      i += 2;
      continue;
    }
    int high = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
    int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
    if (high < 0 || low < 0) {
      out += c;
      continue;
    }
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (isSpace(c)) continue;
    if (!isBase64Character(c)) return std::nullopt;
    clean += c;
  }
  // The decoder keeps the bits of an unfinished group back until padding completes it.
  if (clean.size() % 4 == 1) return std::nullopt;
  while (clean.size() % 4 != 0) clean += '=';
  std::vector<std::uint8_t> out(clean.size() / 4 * 3 + 3);
  gint state = 0;
  guint save = 0;
  std::size_t written = g_base64_decode_step(clean.data(), clean.size(), out.data(), &state, &save);
  out.resize(written);
  return out;
}

std::optional<std::string> toUtf8(std::string_view bytes, std::optional<std::string_view> charset, std::string& error) {
  if (charset) {
    Converter converter = openConverter(std::string(*charset));
    if (!converter) {
      error = "unknown character set " + std::string(*charset);
      return std::nullopt;
    }
    auto text = convert(*converter, bytes);
    if (!text) error = "text is not valid " + std::string(*charset);
    return text;
  }
  if (g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr)) return std::string(bytes);
  // Windows-1252 leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D unassigned; ISO-8859-1 reads every byte.
  for (const char* fallback : {"WINDOWS-1252", "ISO-8859-1"}) {
    Converter converter = openConverter(fallback);
    if (!converter) continue;
    if (auto text = convert(*converter, bytes)) return text;
  }
  error = "text is neither UTF-8 nor Windows-1252";
  return std::nullopt;
}

std::string unescapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\\' || i + 1 == text.size()) {
      out += c;
      continue;
    }
    char next = text[i + 1];
    if (next == 'n' || next == 'N') {
      out += '\n';
    } else if (next == ',' || next == ';' || next == ':' || next == '\\') {
      out += next;
    } else {
      out += c;
      continue;
    }
    ++i;
  }
  return out;
}

std::vector<std::string> splitComponents(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    // An escaped character is never a separator; a backslash at the very end escapes nothing.
    if (i + 1 < text.size() && text[i] == '\\') {
      ++i;
      continue;
    }
    if (i < text.size() && text[i] != ';') continue;
    parts.push_back(unescapeText(text.substr(start, i - start)));
    start = i + 1;
  }
  return parts;
}

std::optional<DataUri> decodeDataUri(std::string_view uri, std::string& error) {
  constexpr std::string_view kScheme = "data:";
  if (uri.size() < kScheme.size() || !equalsIgnoringCase(uri.substr(0, kScheme.size()), kScheme)) {
    error = "not a data: URI";
    return std::nullopt;
  }
  std::size_t comma = uri.find(',');
  if (comma == std::string_view::npos) {
    error = "data: URI without a comma before its data";
    return std::nullopt;
  }
  std::string_view header = uri.substr(kScheme.size(), comma - kScheme.size());
  std::string_view payload = uri.substr(comma + 1);
  DataUri result;
  bool base64 = false;
  std::size_t semicolon = header.find(';');
  result.mediaType = std::string(header.substr(0, semicolon));
  while (semicolon != std::string_view::npos) {
    std::size_t next = header.find(';', semicolon + 1);
    std::string_view parameter = header.substr(semicolon + 1, next == std::string_view::npos ? next : next - semicolon - 1);
    if (equalsIgnoringCase(parameter, "base64")) base64 = true;
    semicolon = next;
  }
  std::string unescaped(payload);
  if (!unescaped.empty()) {
    const char* end = uriUnescapeInPlaceExA(unescaped.data(), URI_FALSE, URI_BR_DONT_TOUCH);
    unescaped.resize(static_cast<std::size_t>(end - unescaped.data()));
  }
  if (!base64) {
    result.bytes.assign(unescaped.begin(), unescaped.end());
    return result;
  }
  auto bytes = decodeBase64(unescaped);
  if (!bytes) {
    error = "data: URI with a character that is not base64";
    return std::nullopt;
  }
  result.bytes = std::move(*bytes);
  return result;
}

}  // namespace vcard
