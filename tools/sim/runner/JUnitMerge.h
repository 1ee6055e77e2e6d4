#pragma once

#include <optional>
#include <string>
#include <vector>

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
  };

  // Nothing, with a message in `error`, for an input that is not a JUnit <testsuite>, suites of
  // different names, or a test case found twice (each one named with its two files).
  static std::optional<Merged> merge(const std::vector<Input>& inputs, std::string& error);
};

}  // namespace sim
