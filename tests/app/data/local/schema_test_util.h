#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/sqlite/database.h"
#include "support/sqlite/schema_reader.h"

namespace tarvio::test {

// A file as an old release left it at `version`: the first release's core tables, then the
// ladder's own steps up to that version.
std::shared_ptr<support::sqlite::Database> buildFileAtVersion(const std::string& path, int version);

// Tables with their columns sorted by name (column order carries no meaning), and indexes.
std::vector<support::sqlite::TableShape> normalisedSchema(support::sqlite::Database& db);

std::int64_t intValue(support::sqlite::Database& db, const std::string& sql);

}  // namespace tarvio::test
