/*
 * Checks the length and then each character of a digest. Upper-case letters fail, so callers
 * lower-case it first.
 */
#include "data/records/package_fields.h"

#include <algorithm>

namespace tarvio::data {

bool isSha256Hex(std::string_view digest) {
  return digest.size() == 64 && std::all_of(digest.begin(), digest.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace tarvio::data
