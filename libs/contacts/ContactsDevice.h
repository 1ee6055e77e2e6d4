#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace contacts {

// A device made from a vCard file: every readable card becomes a person of the address book (record
// identifiers from 1 in file order) with its names, e-mail addresses and photo as thumbnail, and the
// chosen cards become the favourites, each calling its preferred number.
class ContactsDevice {
 public:
  struct Source {
    std::filesystem::path file;
    // "all", a count or a comma-separated list of names (see FavouritesChoice).
    std::string favourites = "all";
  };
  struct Report {
    // "FILE:LINE: reason" for each card skipped and each photo left out, in file order.
    std::vector<std::string> warnings;
    // Why nothing was written, naming the file.
    std::string error;
    // What was written.
    std::size_t people = 0;
    std::size_t favourites = 0;
  };

  // Reads the file and writes into root the favourites file, the address book and its images, replacing
  // them; nothing else is touched. When the file cannot be read, has no readable card, or the favourites
  // cannot be chosen, nothing is written and the answer is false.
  static bool write(const Source& source, const std::filesystem::path& root, Report& report);
};

}  // namespace contacts
