#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/sim/report/RunIdentity.h"

namespace sim {

// Joins the JUnit files of the shards of one suite (as JUnitWriter writes them) into the file one
// unsharded run would have written: every test case as it was, in name order, under one <testsuite>
// whose counts and time are theirs together.
class JUnitMerge {
 public:
  struct Input {
    std::string file;  // named in messages
    std::string xml;
  };
  struct Merged {
    std::string xml;
    std::size_t tests = 0;
    std::size_t failures = 0;
    std::size_t errors = 0;
    std::size_t skipped = 0;  // not played
  };

  static constexpr const char* kSuiteName = "tapdeck-sim";

  // The run the input is of, as its <properties> say; nothing, with a message naming the file in
  // `error`, when it is not a JUnit file of `test` (no <testsuite> of that name at its root) or does
  // not say which run it is of.
  static std::optional<RunIdentity> runOf(const Input& input, std::string& error);

  // The merged file, saying it is of `run`. Nothing, with a message in `error`, for an input that is
  // not a JUnit <testsuite>, or a test case found twice (each one named with its two files).
  static std::optional<Merged> merge(const std::vector<Input>& inputs, const RunIdentity& run, std::string& error);
};

}  // namespace sim
