/*
 * Keeps written lines in memory under the run loop's virtual time and, while echo is on, prints
 * them to standard error under the real UTC time.
 */
#include "foundation/Log.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "foundation/RunLoop.h"

namespace foundation {

Log& Log::shared() {
  static Log& log = *new Log;  // never destroyed, like the other platform singletons
  return log;
}

void Log::write(std::string_view text) {
  lines_.push_back(LogLine{RunLoop::main().now(), std::string(text)});
  if (!echo_) return;
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &parts);
  // The text is a view that need not end in NUL, so its length is passed as the precision.
  std::fprintf(stderr, "%s.%03lld SpringBoard[%d]: %.*s\n", stamp, static_cast<long long>(millis),
               static_cast<int>(getpid()), static_cast<int>(text.size()), text.data());
}

void NSLog(std::string_view text) { Log::shared().write(text); }

}  // namespace foundation
