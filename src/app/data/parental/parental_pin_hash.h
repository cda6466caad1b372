#pragma once

#include <string>
#include <string_view>

namespace tarvio::data {

// The stored form of a parental PIN: a random salt and the salted SHA-256 of the PIN. The PIN
// itself is never kept.
class ParentalPinHash {
 public:
  // Lower-case hexadecimal SHA-256 (64 characters) of the UTF-8 text salt + ":" + the PIN with
  // surrounding white space removed.
  static std::string hashPin(std::string_view pin, std::string_view salt);
  // False unless the PIN, untrimmed, is four ASCII digits; then whether hashPin(pin, salt)
  // equals the stored hash exactly.
  static bool verifyPin(std::string_view pin, std::string_view salt, std::string_view hash);
  // 16 bytes from the system's cryptographically secure source, URL-safe base64 with "="
  // padding: always 24 characters.
  static std::string generateSalt();
  // Exactly four characters, each an ASCII digit; no trimming.
  static bool isValidPinFormat(std::string_view pin);
};

}  // namespace tarvio::data
