#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <string>

#include "tools/sim/SessionOptions.h"

namespace sim {

// The command-line options `run` and `test` share: --root, --device, --seed, --out, --from-backup,
// --bare, --update-snapshots and --keep-going, added to a subcommand and read back after parsing.
// CLI11 writes into this object's members, so it stays where it was made.
class SessionOptionsCli {
 public:
  SessionOptionsCli(std::filesystem::path defaultRoot, std::filesystem::path builtInLayer);
  SessionOptionsCli(const SessionOptionsCli&) = delete;
  SessionOptionsCli& operator=(const SessionOptionsCli&) = delete;

  void addTo(CLI::App& command);
  // After parsing.
  SessionOptions options() const;

 private:
  SessionOptions options_;
  std::filesystem::path builtInLayer_;
  std::string backup_;
  std::uint64_t seed_ = 0;
  CLI::Option* seedOption_ = nullptr;
  bool bare_ = false;
};

}  // namespace sim
