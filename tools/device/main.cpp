/*
 * Builds device folders from the command line in two modes that one run may combine: --layer with
 * --sample draws the install images and then writes the sample root, and --contacts with --out
 * turns a vCard file into a device root. CLI11 fills the local variables during parsing, and the
 * option handles then tell which modes were asked for.
 */
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "libs/contacts/ContactsDevice.h"
#include "tools/device/SampleDevice.h"

namespace fs = std::filesystem;

namespace {

// Bad input of any kind, as in every tool of the project.
constexpr int kExitBadInput = 2;

// Writes the device made from a vCard file into a folder that is new or empty; on failure the folder is
// left as it was found.
int writeContactsDevice(const contacts::ContactsDevice::Source& source, const fs::path& out) {
  std::error_code ec;
  // Remembered before anything is written, since the clean-up after a failure depends on it: a
  // folder that was missing is removed whole, one that was there is only emptied.
  bool existed = fs::exists(out, ec);
  if (existed && !fs::is_directory(out, ec)) {
    std::cerr << "tapdeck-make-device: " << out.string() << " is not a folder\n";
    return kExitBadInput;
  }
  // is_empty answers false when it fails, so a folder that cannot be read is refused here too.
  if (existed && !fs::is_empty(out, ec)) {
    std::cerr << "tapdeck-make-device: " << out.string() << " is not empty; give a new or empty folder\n";
    return kExitBadInput;
  }
  contacts::ContactsDevice::Report report;
  bool written = contacts::ContactsDevice::write(source, out, report);
  for (const std::string& warning : report.warnings) std::cerr << warning << "\n";
  if (!written) {
    std::cerr << "tapdeck-make-device: " << report.error << "\n";
    if (!existed) {
      fs::remove_all(out, ec);
    } else {
      for (const auto& entry : fs::directory_iterator(out, ec)) fs::remove_all(entry.path(), ec);
    }
    return kExitBadInput;
  }
  std::cout << "wrote " << report.people << (report.people == 1 ? " person" : " people") << " and "
            << report.favourites << (report.favourites == 1 ? " favourite" : " favourites") << " to "
            << out.string() << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"tapdeck-make-device: draws the extension's install images and writes the sample device, or "
               "makes a device root from a vCard file"};
  std::string layer;
  std::string sample;
  contacts::ContactsDevice::Source contactsSource;
  std::string out;
  CLI::Option* layerOption = app.add_option("--layer", layer, "The device layer that receives the install images");
  CLI::Option* sampleOption = app.add_option("--sample", sample, "The sample device root to write");
  CLI::Option* contactsOption =
      app.add_option("--contacts", contactsSource.file,
                     "A vCard file (.vcf) exported from a phone or a mail program: its people become the device's "
                     "address book and favourites");
  CLI::Option* favouritesOption =
      app.add_option("--favourites", contactsSource.favourites,
                     "Which cards become favourites: all (every card with a phone number), a number N (the first N of "
                     "them) or names separated by commas; a name in double quotes may hold commas: '\"Smith, John\", Bea'")
          ->capture_default_str();
  CLI::Option* outOption = app.add_option("--out", out, "The device root to write from --contacts: a new or empty folder");
  // Each pair is tied in both directions, so --layer alone or --out alone is a parse error;
  // --favourites needs --contacts, which in turn needs --out.
  layerOption->needs(sampleOption);
  sampleOption->needs(layerOption);
  contactsOption->needs(outOption);
  outOption->needs(contactsOption);
  favouritesOption->needs(contactsOption);
  try {
    app.parse(argc, argv);
    // Thrown inside the try so that a run with no mode ends like a parse error. --sample and --out
    // need no test, as neither parses without its partner.
    if (!*layerOption && !*contactsOption) throw CLI::RequiredError("--layer and --sample, or --contacts and --out,");
  } catch (const CLI::ParseError& error) {
    int status = app.exit(error);
    // --help gives 0 here, while CLI11's other codes, such as 106 for a missing required option,
    // become 2.
    return status == 0 ? 0 : kExitBadInput;
  }

  if (*layerOption) {
    std::string error;
    if (!device::SampleDevice::writeInstallImages(layer, error) || !device::SampleDevice::writeSampleRoot(sample, error)) {
      std::cerr << "tapdeck-make-device: " << error << "\n";
      return kExitBadInput;
    }
  }
  if (*contactsOption) return writeContactsDevice(contactsSource, out);
  return 0;
}
