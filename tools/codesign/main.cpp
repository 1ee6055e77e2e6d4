// tapdeck-codesign: signs a 64-bit Mach-O file ad hoc, in place, with a SHA-1 CodeDirectory in slot 0
// and a SHA-256 one as the alternate (see docs/phone.md).
//   tapdeck-codesign [--identifier ID] FILE     ID defaults to FILE's name
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/codesign/AdhocSigner.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: tapdeck-codesign [--identifier ID] FILE\n");
  return 2;
}

int fail(const std::string& file, const std::string& message) {
  std::fprintf(stderr, "tapdeck-codesign: %s: %s\n", file.c_str(), message.c_str());
  return 1;
}

// Writes the bytes beside the file and renames them over it, keeping its mode: the file is either the
// old one or the signed one, never cut short.
bool replaceFile(const std::string& file, const std::vector<std::uint8_t>& bytes, std::string& error) {
  struct stat status {};
  if (stat(file.c_str(), &status) != 0) {
    error = std::strerror(errno);
    return false;
  }
  std::string scratch = file + ".signing-XXXXXX";
  int descriptor = mkstemp(scratch.data());
  if (descriptor < 0) {
    error = "cannot write beside it: " + std::string(std::strerror(errno));
    return false;
  }
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t count = write(descriptor, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    written += static_cast<std::size_t>(count);
  }
  bool ok = written == bytes.size() && fchmod(descriptor, status.st_mode & 07777) == 0;
  if (!ok) error = "cannot write " + scratch + ": " + std::strerror(errno);
  if (close(descriptor) != 0 && ok) {
    ok = false;
    error = "cannot write " + scratch + ": " + std::strerror(errno);
  }
  if (ok && rename(scratch.c_str(), file.c_str()) != 0) {
    ok = false;
    error = "cannot replace it: " + std::string(std::strerror(errno));
  }
  if (!ok) unlink(scratch.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string identifier;
  std::string file;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--identifier" && i + 1 < arguments.size()) {
      identifier = arguments[++i];
      if (identifier.empty() || identifier.find('\0') != std::string::npos) return usage();
    } else if (file.empty() && !arguments[i].starts_with("-")) {
      file = arguments[i];
    } else {
      return usage();
    }
  }
  if (file.empty()) return usage();
  if (identifier.empty()) identifier = std::filesystem::path(file).filename().string();

  std::ifstream in(file, std::ios::binary);
  if (!in) return fail(file, "cannot read: " + std::string(std::strerror(errno)));
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return fail(file, "cannot read");

  std::string error;
  std::optional<codesign::AdhocSigner::Signed> result = codesign::AdhocSigner::sign(bytes, identifier, error);
  if (!result) return fail(file, error);
  if (!replaceFile(file, result->bytes, error)) return fail(file, error);
  std::printf("signed %s as %s: %llu pages, signature of %llu bytes at %llu\n", file.c_str(), identifier.c_str(),
              static_cast<unsigned long long>(result->pages), static_cast<unsigned long long>(result->signatureSize),
              static_cast<unsigned long long>(result->signatureOffset));
  return 0;
}
