#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sim {

// Who may talk to the studio's server: only a page it handed out itself, in a browser on this machine.
// A request passes when it carries the start's token (`token=` in its query), names the server by
// 127.0.0.1 or localhost in its Host header, and, when it carries an Origin, comes from the server's own.
// Another page in the same browser has no token and a foreign origin; a name rebound to 127.0.0.1
// (DNS rebinding) arrives with a foreign Host.
class RequestGuard {
 public:
  struct Request {
    // Null when the header is absent.
    std::optional<std::string_view> host;
    std::optional<std::string_view> origin;
    // The URL after '?', without it; empty when there is none.
    std::string_view query;
  };

  RequestGuard(std::string token, int port) : token_(std::move(token)), port_(port) {}

  // Why the request is refused, or nothing when it may go on.
  std::optional<std::string> refusal(const Request& request) const;

  // The value of `name` in a query (`a=1&token=X`), percent-decoded; nothing when absent or malformed.
  static std::optional<std::string> queryValue(std::string_view query, std::string_view name);
  // The token of a start: 32 random bytes, as 64 lowercase hex digits.
  static std::string newToken();

 private:
  bool isOwnHost(std::string_view host) const;

  std::string token_;
  int port_;
};

}  // namespace sim
