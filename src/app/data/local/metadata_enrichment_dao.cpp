/*
 * Loads genre signals for a set of ids and turns their joined text columns into lists. getBatch
 * runs one query per slice of ids and gathers the rows in a single map, using pieces to split the
 * country and keyword columns. Ids without a row are absent from the result.
 */
#include "data/local/metadata_enrichment_dao.h"

#include <algorithm>

#include <QString>
#include <QStringList>

namespace tarvio::data {

namespace {

// Splits, trims and drops blank parts: " us,,Gb " with a comma and upperCase gives "US" and "GB".
// An empty text splits into one empty part, so it gives an empty list.
std::vector<std::string> pieces(const std::string& joined, QChar separator, bool upperCase) {
  std::vector<std::string> out;
  for (const QString& piece : QString::fromStdString(joined).split(separator)) {
    const QString trimmed = piece.trimmed();
    if (trimmed.isEmpty()) continue;
    out.push_back((upperCase ? trimmed.toUpper() : trimmed).toStdString());
  }
  return out;
}

}  // namespace

MetadataEnrichmentDao::MetadataEnrichmentDao(DatabaseHelper& helper) : m_helper(helper) {}

QCoro::Task<std::map<std::int64_t, GenreEnrichmentSignals>> MetadataEnrichmentDao::getBatch(
    std::int64_t accountId, std::vector<std::int64_t> ids, std::string contentType) {
  std::map<std::int64_t, GenreEnrichmentSignals> found;
  if (ids.empty()) co_return found;
  auto db = co_await m_helper.database();
  // 900 ids make slices of 400, 400 and 100.
  for (std::size_t from = 0; from < ids.size(); from += kMaxIdsPerQuery) {
    const std::size_t count = std::min(kMaxIdsPerQuery, ids.size() - from);
    // Only placeholders are joined into the text; every value is bound.
    std::string sql =
        "SELECT content_id, origin_countries, keywords, is_miniseries FROM "
        "metadata_enrichment_cache WHERE account_id = ? AND content_type = ? AND content_id IN (";
    for (std::size_t i = 0; i < count; ++i) sql += i == 0 ? "?" : ",?";
    sql += ")";
    auto stmt = db->prepare(sql);
    stmt.bind(1, accountId).bind(2, contentType);
    for (std::size_t i = 0; i < count; ++i) stmt.bind(static_cast<int>(i) + 3, ids[from + i]);
    while (stmt.step()) {
      const auto contentId = stmt.columnOptionalInt(0);
      // Without an id there is no key to file the row under.
      if (!contentId) continue;
      found[*contentId] = GenreEnrichmentSignals{
          .originCountries = pieces(stmt.columnOptionalText(1).value_or(""), u',', true),
          .keywords = pieces(stmt.columnOptionalText(2).value_or(""), u'|', false),
          .isMiniseries = stmt.columnOptionalInt(3).value_or(0) == 1,
      };
    }
  }
  co_return found;
}

}  // namespace tarvio::data
