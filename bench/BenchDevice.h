#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A generated device root with n favourites: every person with a 120×120 thumbnail of their own (JPEG
// and PNG alternating) and two e-mail addresses.
class BenchDevice {
 public:
  using Thumbnail = std::shared_ptr<const std::vector<std::uint8_t>>;

  // Made once per n and process, removed at exit. Check error() before using it.
  static const BenchDevice& withFavourites(int n);

  // Writes the user's files of such a device into root; the encoded thumbnails go to `thumbnails`, person
  // by person, when it is given. An empty text, or what could not be written.
  static std::string writeRoot(const std::filesystem::path& root, int n, std::vector<Thumbnail>* thumbnails);

  // Why the device could not be made; empty when it was.
  const std::string& error() const { return error_; }
  const std::filesystem::path& root() const { return root_; }
  int favourites() const { return n_; }
  // The encoded thumbnails, person by person.
  const std::vector<Thumbnail>& thumbnails() const { return thumbnails_; }

  BenchDevice(const BenchDevice&) = delete;
  BenchDevice& operator=(const BenchDevice&) = delete;
  ~BenchDevice();

 private:
  explicit BenchDevice(int n);
  std::filesystem::path root_;
  int n_;
  std::vector<Thumbnail> thumbnails_;
  std::string error_;
};
