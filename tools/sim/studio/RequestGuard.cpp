/*
 * Decides whether a request may go on: refusal checks the Host, then the Origin if there is one,
 * then the token, and answers with the first reason found. The token is taken from the query by
 * queryValue, decoded, and compared with the one the guard was made with.
 */
#include "tools/sim/studio/RequestGuard.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace sim {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Each "%4A" becomes one byte, here 4 * 16 + 10 = 74, a "J", and each "+" a space. A "%" without
// two hex digits after it makes the whole text malformed.
std::optional<std::string> percentDecoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      decoded += ' ';
    } else if (c == '%') {
      // Both digits must lie inside the text: in "a%4" i is 1, and 1 + 2 reaches the size 3.
      if (i + 2 >= text.size()) return std::nullopt;
      int high = hexDigit(text[i + 1]);
      int low = hexDigit(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      decoded += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      decoded += c;
    }
  }
  return decoded;
}

// Compares in a time that does not depend on where the texts first differ.
bool sameSecret(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  // Differing bits gather in one byte, and no difference ends the loop early.
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace

std::optional<std::string> RequestGuard::queryValue(std::string_view query, std::string_view name) {
  while (!query.empty()) {
    std::size_t end = query.find('&');
    std::string_view pair = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    std::size_t equals = pair.find('=');
    // A pair without "=" is passed over. The first pair with the name decides, even when its value
    // turns out malformed.
    if (equals == std::string_view::npos || pair.substr(0, equals) != name) continue;
    return percentDecoded(pair.substr(equals + 1));
  }
  return std::nullopt;
}

bool RequestGuard::isOwnHost(std::string_view host) const {
  const std::string port = ":" + std::to_string(port_);
  for (std::string_view name : {"127.0.0.1", "localhost"}) {
    // The port may be left out here, but one that is given must be the server's.
    if (host == name || host == std::string(name) + port) return true;
  }
  return false;
}

std::optional<std::string> RequestGuard::refusal(const Request& request) const {
  if (!request.host || !isOwnHost(*request.host)) return "the Host is not 127.0.0.1 or localhost";
  if (request.origin) {
    const std::string port = ":" + std::to_string(port_);
    if (*request.origin != "http://127.0.0.1" + port && *request.origin != "http://localhost" + port) {
      return "the Origin is not the studio's own";
    }
  }
  std::optional<std::string> token = queryValue(request.query, "token");
  if (!token) return "no token";
  if (!sameSecret(*token, token_)) return "a wrong token";
  return std::nullopt;
}

std::string RequestGuard::newToken() {
  std::array<unsigned char, 32> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) throw std::runtime_error("no random bytes for the token");
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string token;
  // The high half goes first, so the byte 0x3f becomes "3f".
  for (unsigned char byte : bytes) {
    token += kDigits[byte >> 4];
    token += kDigits[byte & 15];
  }
  return token;
}

}  // namespace sim
