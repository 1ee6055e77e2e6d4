// Draws the pictures of the documentation that show the extension's looks: tapdeck-docs-pictures DIR.
#include <filesystem>
#include <iostream>

#include "tools/docs/AvatarSwatches.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tapdeck-docs-pictures DIR\n";
    return 2;
  }
  std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::filesystem::path swatches = folder / "avatar-colours.png";
  if (auto error = docs::AvatarSwatches::writePng(swatches, 1)) {
    std::cerr << "tapdeck-docs-pictures: " << *error << "\n";
    return 2;
  }
  std::cout << swatches.string() << "\n";
  return 0;
}
