#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tarvio::support::sqlite {

struct Blob {
  std::vector<std::uint8_t> bytes;
  bool operator==(const Blob&) const = default;
};

// One SQLite value as stored: NULL, INTEGER, REAL, TEXT or BLOB.
using Value = std::variant<std::monostate, std::int64_t, double, std::string, Blob>;

}  // namespace tarvio::support::sqlite
