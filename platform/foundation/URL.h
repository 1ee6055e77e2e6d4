#pragma once

#include <memory>
#include <string>
#include <string_view>

// A URL as the platform accepts it: printable ASCII without the characters " < > \ ^ ` { | },
// '%' only as the start of a two-digit escape, at most one '#', and a strict RFC 3986 URI reference.
namespace foundation {

class URL;
using URLPtr = std::shared_ptr<const URL>;

class URL {
 public:
  // Null for text that is not a URL by the rules above.
  static URLPtr URLWithString(std::string_view text);

  const std::string& absoluteString() const { return absoluteString_; }
  // Lower-cased; empty for a relative reference.
  const std::string& scheme() const { return scheme_; }

 private:
  URL(std::string absoluteString, std::string scheme)
      : absoluteString_(std::move(absoluteString)), scheme_(std::move(scheme)) {}

  std::string absoluteString_;
  std::string scheme_;
};

}  // namespace foundation
