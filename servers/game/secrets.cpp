/*
 * Hashes and checks passwords with argon2id, and makes session tokens and their digests. Salts and
 * tokens draw on the same OpenSSL generator, and a failure there throws, so no predictable bytes
 * get out. HashPassword and VerifyPassword share only the encoded text, and nothing here keeps
 * state between calls.
 */
#include "servers/game/secrets.h"

#include <argon2.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace game {

namespace {
constexpr std::uint32_t kLanes = 1;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

void RandomBytes(unsigned char* out, std::size_t n) {
  if (RAND_bytes(out, static_cast<int>(n)) != 1) throw std::runtime_error("no random bytes available");
}
}  // namespace

std::string HashPassword(std::string_view password, PasswordCost cost) {
  unsigned char salt[kSaltBytes];
  RandomBytes(salt, sizeof salt);
  const std::size_t length = argon2_encodedlen(cost.passes, cost.memoryKiB, kLanes, kSaltBytes, kHashBytes, Argon2_id);
  std::vector<char> encoded(length);
  const int rc = argon2id_hash_encoded(cost.passes, cost.memoryKiB, kLanes, password.data(), password.size(), salt, sizeof salt,
                                       kHashBytes, encoded.data(), encoded.size());
  if (rc != ARGON2_OK) throw std::runtime_error(std::string("password hashing failed: ") + argon2_error_message(rc));
  // The encoded text ends in a zero byte; building from the pointer stops there and leaves it out.
  return std::string(encoded.data());
}

bool VerifyPassword(std::string_view encodedHash, std::string_view password) {
  const std::string encoded(encodedHash);
  // A malformed hash gives false, just as a wrong password does.
  return argon2id_verify(encoded.c_str(), password.data(), password.size()) == ARGON2_OK;
}

std::string NewToken() {
  unsigned char bytes[32];
  RandomBytes(bytes, sizeof bytes);
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  std::uint32_t acc = 0;
  int bits = 0;
  // At most 4 bits wait between bytes, so what the shift pushes off the top of acc is already
  // written.
  for (unsigned char b : bytes) {
    acc = (acc << 8) | b;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out.push_back(kAlphabet[(acc >> bits) & 0x3F]);
    }
  }
  // 256 bits make 42 characters with 4 bits over; these, shifted left by 2, make the 43rd, without
  // padding.
  if (bits > 0) out.push_back(kAlphabet[(acc << (6 - bits)) & 0x3F]);
  return out;
}

std::string TokenDigest(std::string_view token) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0xF]);
  }
  return out;
}

}  // namespace game
