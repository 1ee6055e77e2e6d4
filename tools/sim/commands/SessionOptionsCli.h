#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <string>

#include "libs/contacts/ContactsDevice.h"
#include "tools/sim/session/SessionOptions.h"

namespace sim {

// The command-line options `run` and `test` share: --root, --device, --orientation, --seed, --out,
// --from-backup, --contacts, --favourites, --bare, --update-snapshots and --keep-going, added to a
// subcommand and read back after parsing.
// CLI11 writes into this object's members, so it stays where it was made.
class SessionOptionsCli {
 public:
  SessionOptionsCli(std::filesystem::path defaultRoot, std::filesystem::path builtInLayer);
  SessionOptionsCli(const SessionOptionsCli&) = delete;
  SessionOptionsCli& operator=(const SessionOptionsCli&) = delete;

  void addTo(CLI::App& command);
  // After parsing.
  SessionOptions options() const;

  // --contacts FILE [--favourites CHOICE]: the device's favourites and address book made from a vCard
  // file in place of the root's; not with --from-backup. Answers the --contacts option.
  static CLI::Option* addContactsOptions(CLI::App& command, contacts::ContactsDevice::Source& contacts,
                                         CLI::Option* backup);

 private:
  SessionOptions options_;
  std::filesystem::path builtInLayer_;
  std::string backup_;
  std::string orientation_ = "portrait";
  std::uint64_t seed_ = 0;
  CLI::Option* seedOption_ = nullptr;
  contacts::ContactsDevice::Source contacts_;
  CLI::Option* contactsOption_ = nullptr;
  bool bare_ = false;
};

}  // namespace sim
