#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace sim {

// Runs jobs each in a child process of its own (the platform's run loop, log and random source are
// process-wide, so separate processes keep scenarios apart), a number of them at once, and hands back
// what each one answered in the order of the jobs, whatever order they end in.
class ProcessPool {
 public:
  struct ChildEnd {
    std::string output;  // what the job answered
    // How the process ended, when it did not end normally after answering: "exit status 3",
    // "signal 11", "cannot start a process: ...".
    std::optional<std::string> failure;
    // It ran past Limits::secondsEach and was stopped.
    bool timedOut = false;
    // It was never started, Limits::stopsTheRest having said so first.
    bool notStarted = false;
  };
  using Job = std::function<std::string(std::size_t index)>;
  using Done = std::function<void(std::size_t index, const ChildEnd& end)>;
  struct Limits {
    // A job still running after this many seconds of real time is stopped (0: no limit): SIGTERM first,
    // so that it ends as an interrupted run does, tidying up, and SIGKILL if it has not a second later.
    double secondsEach = 0;
    // Asked as each job ends, in the order they end, whether the jobs not started yet are to be left.
    std::function<bool(std::size_t index, const ChildEnd& end)> stopsTheRest;
  };

  // Runs job(0) ... job(count - 1), at most `processes` at once, and calls done for each in index
  // order, as soon as it and all before it have ended. After an interrupting signal (see Interruption)
  // it passes the signal on to the running children, waits for them and returns early. A child ends
  // when the parent does, whatever ended the parent.
  // Under `limits`, a job stopped for its time ends timedOut, and those left unstarted end notStarted.
  static void run(std::size_t count, int processes, const Job& job, const Done& done, const Limits& limits);
  static void run(std::size_t count, int processes, const Job& job, const Done& done);
};

}  // namespace sim
