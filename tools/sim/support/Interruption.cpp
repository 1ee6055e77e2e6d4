#include "tools/sim/support/Interruption.h"

#include <csignal>
#include <initializer_list>

namespace sim {

namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void noteSignal(int number) { received = number; }

}  // namespace

void Interruption::install() {
  struct sigaction action {};
  action.sa_handler = noteSignal;
  sigemptyset(&action.sa_mask);
  // Without SA_RESTART a blocking wait (for a child process, say) returns early to look at the signal.
  action.sa_flags = 0;
  for (int number : {SIGINT, SIGTERM, SIGHUP}) {
    // A signal ignored when the program started stays ignored: `nohup` ignores SIGHUP, and a shell
    // ignores SIGINT for the commands it starts with '&'.
    struct sigaction before {};
    if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
}

int Interruption::signal() { return received; }

int Interruption::exitStatus() { return 128 + received; }

const char* Interruption::name() {
  switch (received) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "a signal";
  }
}

const char* Interruption::message() {
  switch (received) {
    case SIGINT:
      return "interrupted by SIGINT";
    case SIGTERM:
      return "interrupted by SIGTERM";
    case SIGHUP:
      return "interrupted by SIGHUP";
    default:
      return "interrupted";
  }
}

}  // namespace sim
