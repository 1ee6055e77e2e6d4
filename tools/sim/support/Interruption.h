#pragma once

namespace sim {

// SIGINT, SIGTERM and SIGHUP stop a run between two steps instead of killing the process, so that the
// scratch copy of the device and the other temporary files are removed as on any other ending. The
// handlers only note the signal; the run checks for it before each command, each frame and each step of
// a wait, and the program then exits as shells expect of a process stopped by that signal.
class Interruption {
 public:
  // Installs the handlers, except for a signal that was ignored when the program started; harmless to
  // call again.
  static void install();
  // The signal that arrived, 0 while none did.
  static int signal();
  // 128 + the signal (130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP).
  static int exitStatus();
  // "interrupted by SIGINT".
  static const char* message();
  // "SIGINT".
  static const char* name();
};

}  // namespace sim
