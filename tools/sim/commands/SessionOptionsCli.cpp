/*
 * Gives subcommands one shared set of device and output options. The constructor puts the default
 * root in place, addTo binds the options to the members, CLI11 fills them while parsing, and
 * options() then builds the result. Values that need a conversion or a test whether they were
 * given, such as the orientation, the seed and the backup, are held apart until then. addTo must
 * come before parsing, and the object must not go away in between.
 */
#include "tools/sim/commands/SessionOptionsCli.h"

#include "tools/sim/commands/PictureOptionsCli.h"

#include <charconv>
#include <cstdint>

namespace sim {

namespace {

// CLI11 reads an unsigned number through strtoull, which takes "-1" as the largest one and gives the
// largest one for anything larger: only plain digits that fit are a seed.
CLI::Validator seedCheck() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        constexpr const char* kWanted = "a whole number from 0 to 18446744073709551615";
        // Refuses "-1" for its sign and "1e3" for its letter before CLI11 converts them.
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
          return "the seed must be " + std::string(kWanted) + ", not " + text;
        }
        std::uint64_t value = 0;
        // Catches what has only digits but does not fit: 18446744073709551616, one too many, gives
        // result_out_of_range. value is dropped, as CLI11 converts the text into seed_ itself.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size()) {
          return "the seed must be " + std::string(kWanted) + ", not " + text;
        }
        return {};
      },
      "UINT64");
}

// The orientation as a scenario's `orientation` line takes it: 1 to 4, portrait (1) or landscape (3).
int orientationNumber(const std::string& text) {
  if (text == "portrait") return 1;
  if (text == "landscape") return 3;
  if (text.size() == 1 && text[0] >= '1' && text[0] <= '4') return text[0] - '0';
  // Zero stands for no orientation: "5" and "Portrait" end here, and the check on --orientation
  // turns that into an error.
  return 0;
}

}  // namespace

SessionOptionsCli::SessionOptionsCli(std::filesystem::path defaultRoot, std::filesystem::path builtInLayer)
    : builtInLayer_(std::move(builtInLayer)) {
  // Must be set before addTo, where capture_default_str copies it into the help.
  options_.files.root = std::move(defaultRoot);
}

void SessionOptionsCli::addTo(CLI::App& command) {
  command
      .add_option("--root", options_.files.root,
                  "A device root: a folder standing for the phone's file system, holding the user's files "
                  "(User/Library/Preferences/..., User/Library/AddressBook/...)")
      ->capture_default_str();
  command.add_option("--device", options_.device, "iphone4 (320x480), iphone5 (320x568) or ipad (768x1024)")
      ->check(CLI::IsMember({"iphone4", "iphone5", "ipad"}))
      ->capture_default_str();
  command
      .add_option("--orientation", orientation_,
                  "How the device is held from the start, as the scenario line 'orientation N': 1 to 4, portrait (1) "
                  "or landscape (3)")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            if (orientationNumber(text) != 0) return {};
            return "the orientation must be 1 to 4, portrait or landscape, not " + text;
          },
          "ORIENTATION"))
      ->capture_default_str();
  // The pointer is kept because seed_ alone cannot tell --seed 0 from no seed.
  seedOption_ = command.add_option("--seed", seed_, "Seed the random source so that runs repeat exactly")
                    ->check(seedCheck());
  command.add_option("--out", options_.outDir, "Where snapshots, state files and pictures of failed checks go")
      ->capture_default_str()
      ->check(nonEmpty());
  CLI::Option* backup =
      command.add_option("--from-backup", backup_,
                         "Take the favourites file and the address book from an unencrypted device backup folder");
  // Handing over the backup option makes CLI11 refuse --contacts beside --from-backup.
  contactsOption_ = addContactsOptions(command, contacts_, backup);
  command.add_flag("--bare", bare_,
                   "Leave out the built-in layer beneath the root (the extension library and its images)");
  command.add_flag("--update-snapshots", options_.updateSnapshots,
                   "Write the reference pictures of 'expect snapshot' lines instead of comparing with them");
  command.add_flag("--keep-going", options_.keepGoing, "Play on after a failed expectation and report every failure");
}

SessionOptions SessionOptionsCli::options() const {
  SessionOptions options = options_;
  options.orientation = orientationNumber(orientation_);
  // The null test covers an object whose addTo was not called. The option itself is true only if
  // it was given; otherwise options.seed keeps its default.
  if (seedOption_ && *seedOption_) options.seed = seed_;
  if (!backup_.empty()) options.files.backup = backup_;
  if (contactsOption_ && *contactsOption_) options.files.contacts = contacts_;
  // With --bare, files.builtInLayer keeps its default and builtInLayer_ goes unused.
  if (!bare_) options.files.builtInLayer = builtInLayer_;
  return options;
}

CLI::Option* SessionOptionsCli::addContactsOptions(CLI::App& command, contacts::ContactsDevice::Source& contacts,
                                                   CLI::Option* backup) {
  CLI::Option* file = command.add_option(
      "--contacts", contacts.file,
      "A vCard file (.vcf) exported from a phone or a mail program: its people become the favourites and the "
      "address book (the root gives the rest, such as the settings)");
  // backup may be null, for a command that has no such option.
  if (backup) file->excludes(backup);
  // Without --contacts this option is a parse error, as it only chooses among that file's cards.
  // Both options write into contacts, which must outlive the parsing.
  command
      .add_option("--favourites", contacts.favourites,
                  "With --contacts, which cards become favourites: all (every card with a phone number), a number N "
                  "(the first N of them) or names separated by commas")
      ->needs(file)
      ->capture_default_str();
  return file;
}

}  // namespace sim
