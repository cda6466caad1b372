#pragma once

#include <concepts>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace tarvio::data {

// Turns any caught error and an optional context word into the one form users see: a short
// Romanian sentence, a blank and a short code in parentheses ("Conexiunea a expirat. Încercați din
// nou. (NET-003)"). Context words: "auth", "playback", "download", "ota"; any other word or none
// gives the generic fall-back. Texts taken from an error's own what() are sanitised first and give
// way to a fixed sentence when they still look internal; the system's own typed errors are shown
// as they are. Stateless; any thread.
class UserFacingError {
 public:
  // A null error_ptr stands for "no error".
  static std::string message(std::exception_ptr error, std::string_view context = {});
  // For an error whose concrete type the caller holds.
  template <typename E>
  requires std::derived_from<E, std::exception>
  static std::string message(const E& error, std::string_view context = {}) {
    return message(std::make_exception_ptr(error), context);
  }
  static std::string errorCode(std::exception_ptr error, std::string_view context = {});

  // The cleaned form of a technical text: no web addresses, no operator host names, no
  // lower-case SHA-256 digests, no stack-trace lines, white space folded, at most 158 characters.
  static std::string sanitize(std::string_view text);
  // The same with the given operator domains; none given removes no host name.
  static std::string sanitize(std::string_view text,
                              const std::vector<std::string>& operatorDomains);

  // The operator's own domain names, whose host names sanitize() removes (the operator settings'
  // "operator_domains").
  static const std::vector<std::string>& operatorDomains();
};

}  // namespace tarvio::data
