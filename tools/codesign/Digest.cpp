#include "tools/codesign/Digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace codesign {

std::vector<std::uint8_t> Digest::of(Kind kind, std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  const EVP_MD* type = kind == Kind::Sha1 ? EVP_sha1() : EVP_sha256();
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, type, nullptr) != 1) {
    throw std::runtime_error("OpenSSL could not hash");
  }
  digest.resize(length);
  return digest;
}

}  // namespace codesign
