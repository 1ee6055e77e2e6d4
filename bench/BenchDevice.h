#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

// A generated device root with n favourites: every person with a 120×120 thumbnail of their own (JPEG
// and PNG alternating) and two e-mail addresses. Made once per n and process, removed at exit.
class BenchDevice {
 public:
  static const BenchDevice& withFavourites(int n);

  const std::filesystem::path& root() const { return root_; }
  int favourites() const { return n_; }
  // The encoded thumbnails, person by person.
  const std::vector<std::shared_ptr<const std::vector<std::uint8_t>>>& thumbnails() const { return thumbnails_; }

  BenchDevice(const BenchDevice&) = delete;
  BenchDevice& operator=(const BenchDevice&) = delete;
  ~BenchDevice();

 private:
  explicit BenchDevice(int n);
  std::filesystem::path root_;
  int n_;
  std::vector<std::shared_ptr<const std::vector<std::uint8_t>>> thumbnails_;
};
