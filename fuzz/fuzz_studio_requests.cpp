// The studio's readers of what comes over the network: the page's messages and the query of a request
// (its token), with any Host and Origin.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/sim/studio/RequestGuard.h"
#include "tools/sim/studio/StudioRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  sim::StudioRequestReader::read(text, error);
  // The same bytes cut in three: Host, Origin and query.
  std::size_t first = text.find('\n');
  std::size_t second = first == std::string_view::npos ? first : text.find('\n', first + 1);
  std::string_view host = text.substr(0, first);
  std::string_view origin = first == std::string_view::npos ? std::string_view() : text.substr(first + 1, second - first - 1);
  std::string_view query = second == std::string_view::npos ? text : text.substr(second + 1);
  static const sim::RequestGuard guard("0123456789abcdef", 4040);
  guard.refusal({host, origin, query});
  sim::RequestGuard::queryValue(query, "token");
  return 0;
}
