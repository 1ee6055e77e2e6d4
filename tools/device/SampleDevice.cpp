/*
 * Writes the files of a made-up device from fixed data. writeInstallImages draws the mask and the
 * four option pictures below a layer directory, and writeSampleRoot writes the settings, the
 * favourites and the address book below a root. Property lists and pictures go through writeBytes,
 * the address book through its own builder. The first failure stops the work with a reason in
 * error, and files already written stay.
 */
#include "tools/device/SampleDevice.h"

#include <fstream>
#include <optional>
#include <vector>

#include "addressbook/AddressBookBuilder.h"
#include "foundation/DevicePaths.h"
#include "foundation/PropertyList.h"
#include "tools/device/Artwork.h"
#include "ui/ImageEncoding.h"

namespace device {

namespace fs = std::filesystem;
using foundation::Value;
using foundation::ValuePtr;

namespace {

constexpr double kScale = 2;
// With kScale this makes option pictures of 54 pixels a side.
constexpr double kOptionSidePoints = 27;
// The avatar is 60 points at the default contact size.
constexpr int kMaskSidePixels = 120;
constexpr int kPortraitSidePixels = 120;

constexpr const char* kHome = "_$!<Home>!$_";
constexpr const char* kWork = "_$!<Work>!$_";
constexpr const char* kOther = "_$!<Other>!$_";

// Creates missing parent directories and replaces an existing file.
bool writeBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes, std::string& error) {
  std::error_code ec;
  // The code in ec is not looked at: without the directory the stream does not open, and the check
  // below reports that.
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing first pushes out buffered bytes, so a failure at that point is seen by the check too.
  out.close();
  // Having no bytes counts as a failure, so an encoding that yields nothing is reported and not
  // taken for a written file.
  if (bytes.empty() || !out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

bool writePng(const fs::path& file, const ui::ImagePtr& image, std::string& error) {
  if (!image) {
    error = "cannot draw " + file.string();
    return false;
  }
  return writeBytes(file, ui::encodePng(*image), error);
}

// An absent name differs from an empty one: the list has a person without a last name and one
// without a first name.
struct Person {
  std::optional<std::string> first;
  std::optional<std::string> last;
  enum class Photo { None, Png, Jpeg } photo = Photo::None;
  std::vector<std::pair<std::string, std::string>> emails;
};

// Record identifiers follow this order, from 1.
const std::vector<Person>& people() {
  using Photo = Person::Photo;
  static const std::vector<Person> list = {
      {"Élodie", "Durand", Photo::Png, {{kHome, "elodie.durand@example.fr"}, {kWork, "e.durand@atelier.example"}}},
      {"Zoë", "Ångström", Photo::None, {}},
      {"Marcus", "Webb", Photo::Jpeg, {{kWork, "marcus.webb@example.com"}}},
      // Two addresses under one label: the later one is the one the row keeps.
      {"Priya", "Raman", Photo::None,
       {{kHome, "priya@old.example"}, {kWork, "p.raman@example.org"}, {kHome, "priya@example.net"}, {kOther, "pr@example.in"}}},
      {"Jürgen", "Müller", Photo::Png, {}},
      {"Ana Lucía", "Peña", Photo::Jpeg, {{kHome, "analucia@example.es"}}},
      {"Tomás", "O'Brien", Photo::None, {{kOther, "tomas.obrien@example.ie"}}},
      {"Chloé", std::nullopt, Photo::Png, {}},
      {std::nullopt, "Nakamura", Photo::None, {}},
      {"Sam", "Lee", Photo::None, {{kWork, "sam.lee@example.com"}}},
  };
  return list;
}

// entryType is a ready property-list value and not a number, because the sample holds one entry
// type as a string among the integers. person is a record identifier, which need not exist.
struct Favourite {
  std::string value;
  ValuePtr entryType;
  std::int64_t person;
};

// The order here is the order in the file. The numbers are spelled in many ways on purpose of
// variety, with spaces, brackets, hyphens and country codes, and one value is an e-mail address.
std::vector<Favourite> favourites() {
  return {
      {"+33 6 12 34 56 78", Value::integer(0), 1},
      {"+46 70-123 45 67", Value::integer(1), 2},
      {"(555) 123-4567", Value::string("2"), 3},
      {"555-0142", Value::integer(0), 4},
      {"+49 (30) 901820", Value::integer(2), 5},
      // The same person again, this time for FaceTime.
      {"elodie.durand@example.fr", Value::integer(1), 1},
      // A person no longer in the address book.
      {"+44 20 7946 0958", Value::integer(0), 42},
      {"+1 (415) 555-0199", Value::integer(0), 6},
      {"+353 1 234 5678", Value::integer(1), 7},
      {"06 12 34 56 78", Value::integer(0), 8},
      {"+81 3-1234-5678", Value::integer(2), 9},
      {"555 0100", Value::integer(0), 10},
  };
}

bool writeAddressBook(const fs::path& root, std::string& error) {
  addressbook::AddressBookBuilder builder;
  int variant = 0;
  for (const Person& person : people()) {
    // The favourites name people by fixed identifiers, so adding or moving a person in the list
    // means changing those as well.
    std::int32_t id = builder.addPerson(person.first, person.last);
    for (const auto& [label, address] : person.emails) builder.addEmail(id, label, address);
    if (person.photo == Person::Photo::None) continue;
    // variant advances only for people with a photo. The five of them get 0 to 4 and so five
    // different backgrounds.
    ui::ImagePtr picture = artwork::portrait(kPortraitSidePixels, variant++);
    if (!picture) {
      error = "cannot draw a portrait";
      return false;
    }
    builder.setThumbnail(id, person.photo == Person::Photo::Png ? ui::encodePng(*picture) : ui::encodeJpeg(*picture, 85));
  }
  // Everything is collected in the builder first, so a portrait that fails above leaves no address
  // book written by this function.
  if (!builder.write(root)) {
    error = "cannot write the address book under " + root.string();
    return false;
  }
  return true;
}

}  // namespace

bool SampleDevice::writeInstallImages(const fs::path& layer, std::string& error) {
  using artwork::Glyph;
  struct Entry {
    const char* devicePath;
    Glyph glyph;
  };
  // Each picture is tied to the path where the device expects it; another option needs a line here
  // and a glyph in the artwork.
  const Entry options[] = {{foundation::kFaceTimeImagePath, Glyph::Camera},
                           {foundation::kPhoneImagePath, Glyph::Handset},
                           {foundation::kMessageImagePath, Glyph::SpeechBubble},
                           {foundation::kMailImagePath, Glyph::Envelope}};
  // A mask that could not be drawn is null, which writePng turns into an error.
  ui::ImagePtr mask = artwork::mask(kMaskSidePixels);
  if (!writePng(foundation::pathInRoot(layer, foundation::kMaskImagePath), mask, error)) return false;
  for (const Entry& entry : options) {
    ui::ImagePtr image = artwork::optionImage(entry.glyph, kOptionSidePoints, kScale);
    if (!writePng(foundation::pathInRoot(layer, entry.devicePath), image, error)) return false;
  }
  return true;
}

bool SampleDevice::writeSampleRoot(const fs::path& root, std::string& error) {
  // Integers, a real and a boolean are all present, so a reader of this file meets each of these
  // value types.
  foundation::Dictionary settings{
      {"isActive", Value::boolean(true)}, {"contactSize", Value::integer(65)},
      {"labelColor", Value::integer(0)},  {"contactcolor", Value::integer(5)},
      {"contactAlpha", Value::real(0.6)}, {"labelSize", Value::integer(12)},
  };
  // The settings are written as XML and the favourites below as binary, so the sample covers both
  // property-list formats.
  if (!writeBytes(foundation::pathInRoot(root, foundation::kTapdeckSettingsPath),
                  foundation::writePropertyList(*Value::dictionary(settings), foundation::PlistFormat::Xml), error)) {
    return false;
  }
  foundation::Array entries;
  for (const Favourite& favourite : favourites()) {
    // The keys are matched by their exact spelling, and EntryType is passed on as it is to keep
    // its string or integer type.
    entries.push_back(Value::dictionary({{"Value", Value::string(favourite.value)},
                                         {"EntryType", favourite.entryType},
                                         {"ABUid", Value::integer(favourite.person)}}));
  }
  if (!writeBytes(foundation::pathInRoot(root, foundation::kFavouritesPath),
                  foundation::writePropertyList(*Value::array(entries), foundation::PlistFormat::Binary), error)) {
    return false;
  }
  // The address book comes last, and its result and error become those of the whole call.
  return writeAddressBook(root, error);
}

}  // namespace device
