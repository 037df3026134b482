#pragma once
// Passwords (argon2id, salted, encoded with their parameters) and session
// tokens (32 random bytes; only their SHA-256 is stored).

#include <string>
#include <string_view>

namespace game {

std::string HashPassword(std::string_view password);
bool VerifyPassword(std::string_view encodedHash, std::string_view password);

std::string NewToken();                         // URL-safe Base64 of 32 CSPRNG bytes
std::string TokenDigest(std::string_view token);  // hex SHA-256, what the database keeps

}  // namespace game
