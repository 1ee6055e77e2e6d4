/*
 * Collects the device options of a live command: the constructor sets the defaults, addTo binds
 * the options to members, and files builds the setup from what parsing left there. addTo must run
 * before files, which dereferences the option handle it stores.
 */
#include "tools/sim/commands/DeviceOptionsCli.h"

#include "tools/sim/commands/SessionOptionsCli.h"

namespace sim {

DeviceOptionsCli::DeviceOptionsCli(std::filesystem::path sampleRoot, std::filesystem::path builtInLayer)
    : builtInLayer_(std::move(builtInLayer)) {
  files_.root = std::move(sampleRoot);
}

void DeviceOptionsCli::addTo(CLI::App& command) {
  command.add_option("--root", files_.root, "A device root (see run --help)")->capture_default_str();
  command.add_option("--device", device_, "iphone4, iphone5 or ipad")
      ->check(CLI::IsMember({"iphone4", "iphone5", "ipad"}))
      ->capture_default_str();
  command.add_option("--from-backup", backup_,
                     "Take the favourites file and the address book from an unencrypted device backup folder");
  // get_option throws for an unknown name, so --from-backup has to be added first.
  contactsOption_ = SessionOptionsCli::addContactsOptions(command, contacts_, command.get_option("--from-backup"));
}

DeviceSetup::Options DeviceOptionsCli::files() const {
  DeviceSetup::Options files = files_;
  if (!backup_.empty()) files.backup = backup_;
  if (*contactsOption_) files.contacts = contacts_;
  files.builtInLayer = builtInLayer_;
  return files;
}

}  // namespace sim
