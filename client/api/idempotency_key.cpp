/*
 * Draws 32 random bytes from OpenSSL and returns them as Base64 text, throwing when the random
 * source fails so that no key is made from the zeroed buffer.
 */
#include "client/api/idempotency_key.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

std::string NewIdempotencyKey() {
  std::array<unsigned char, 32> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
    throw std::runtime_error("no cryptographic random bytes for an idempotency key");
  std::array<unsigned char, 45> text{};  // 4 * ceil(32 / 3) + the terminating zero
  // The returned length excludes the terminating zero: 44, not 45.
  const int length = EVP_EncodeBlock(text.data(), bytes.data(), static_cast<int>(bytes.size()));
  return std::string(reinterpret_cast<const char*>(text.data()), static_cast<std::size_t>(length));
}
