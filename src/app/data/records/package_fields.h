#pragma once

#include <string>
#include <string_view>

#include "support/json/value.h"

namespace tarvio::data {

// Reading helpers shared by the update manifest and the rollback catalogue.

// Exactly 64 characters of 0-9 and a-f: the only SHA-256 form a package is checked against.
bool isSha256Hex(std::string_view digest);

}  // namespace tarvio::data
