#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <string>

#include "libs/contacts/ContactsDevice.h"
#include "tools/sim/session/DeviceSetup.h"

namespace sim {

// The device options of the commands that open a live device, `play` and `studio`: --root, --device,
// --from-backup and --contacts [--favourites], added to a subcommand and read back after parsing.
// CLI11 writes into this object's members, so it stays where it was made.
class DeviceOptionsCli {
 public:
  DeviceOptionsCli(std::filesystem::path sampleRoot, std::filesystem::path builtInLayer);
  DeviceOptionsCli(const DeviceOptionsCli&) = delete;
  DeviceOptionsCli& operator=(const DeviceOptionsCli&) = delete;

  void addTo(CLI::App& command);
  // After parsing.
  DeviceSetup::Options files() const;
  const std::string& device() const { return device_; }
  const std::filesystem::path& builtInLayer() const { return builtInLayer_; }

 private:
  DeviceSetup::Options files_;
  std::string device_ = "iphone5";
  std::filesystem::path builtInLayer_;
  std::string backup_;
  contacts::ContactsDevice::Source contacts_;
  CLI::Option* contactsOption_ = nullptr;
};

}  // namespace sim
