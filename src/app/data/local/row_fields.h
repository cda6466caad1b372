#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "support/sqlite/database.h"
#include "support/sqlite/statement.h"

namespace tarvio::data {

// Typed reads of one column of a row read by name, for the records that build themselves from
// whole rows. A column the row lacks reads as NULL; a value of another kind than asked (text in
// an integer column, a number in a text column) throws SqliteTypeError.
std::optional<std::int64_t> rowInt(const support::sqlite::Row& row, std::string_view column);
// Integers widen to reals.
std::optional<double> rowReal(const support::sqlite::Row& row, std::string_view column);
std::optional<std::string> rowText(const support::sqlite::Row& row, std::string_view column);
// Reads a text column through `read`, which takes std::optional<std::string_view> (none for
// NULL) and gives the enum member it stands for.
template <typename Read>
auto rowTextAs(const support::sqlite::Row& row, std::string_view column, Read&& read) {
  const auto text = rowText(row, column);
  return read(text ? std::optional<std::string_view>(*text) : std::nullopt);
}

// A 0/1 column: true exactly when it holds 1 (2 and -1 are false); NULL gives `whenNull`.
bool rowFlag(const support::sqlite::Row& row, std::string_view column, bool whenNull);

// Stores a whole row with the conflict rule REPLACE. The table and the row's column names are
// our own fixed identifiers (a record's toRow), never outside input; every value is bound.
void insertOrReplaceRow(support::sqlite::Database& db, std::string_view table,
                        const support::sqlite::Row& row);

}  // namespace tarvio::data
