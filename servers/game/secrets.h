#pragma once
// Passwords (argon2id, salted, encoded with their parameters) and session
// tokens (32 random bytes; only their SHA-256 is stored).

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// argon2id's work per hash; a stored hash carries its own, so a changed cost
// applies to new passwords and old ones still verify.
struct PasswordCost {
  std::uint32_t passes = 2;
  std::uint32_t memoryKiB = 19 * 1024;
};

std::string HashPassword(std::string_view password, PasswordCost cost = {});
bool VerifyPassword(std::string_view encodedHash, std::string_view password);

std::string NewToken();                         // URL-safe Base64 of 32 CSPRNG bytes
std::string TokenDigest(std::string_view token);  // hex SHA-256, what the database keeps

}  // namespace game
