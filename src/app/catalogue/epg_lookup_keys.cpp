/*
 * Collects the guide keys a channel may be found under, from the exact stream id over the EPG id
 * to ids derived from its name. Each step only appends, so the order of the code is the order of
 * the keys, and a change of order changes which key a caller meets first.
 */
#include "catalogue/epg_lookup_keys.h"

#include <QRegularExpression>
#include <QString>

#include "catalogue/live_channel_group_service.h"
#include "support/text/text_functions.h"

namespace tarvio::catalogue {

using support::text::toQString;

namespace {

void append(std::vector<std::string>& keys, const std::vector<std::string>& ids) {
  keys.insert(keys.end(), ids.begin(), ids.end());
}

}  // namespace

std::vector<std::string> epgLookupKeysForChannel(const LiveChannelGroupService& groups,
                                                 std::string_view name,
                                                 std::string_view epgChannelId,
                                                 std::int64_t streamId) {
  const LiveChannelTables& tables = groups.tables();
  std::vector<std::string> keys{std::to_string(streamId)};
  const QString trimmedId = toQString(epgChannelId).trimmed();
  if (!trimmedId.isEmpty()) {
    keys.push_back(trimmedId.toStdString());
    keys.push_back(trimmedId.toLower().toStdString());
    const std::string canonical = groups.canonicalEpgId(epgChannelId);
    keys.push_back(canonical);
    // Reads the alias table backwards, from target to alias, which takes a walk over the whole
    // table.
    for (const auto& [alias, target] : tables.aliases()) {
      if (target == canonical) keys.push_back(alias);
    }
  }
  // "E!" starts a word: "E! Entertainment", "E!Entertainment HD".
  static const QRegularExpression kEntertainment(QStringLiteral("\\be!"),
                                                 QRegularExpression::CaseInsensitiveOption);
  const QString lowerName = toQString(name).trimmed().toLower();
  const auto has = [&](const char* word) { return lowerName.contains(QLatin1String(word)); };
  // The name tests are independent of each other, so one name can add the ids of several.
  if (has("prima sport 4k")) append(keys, tables.derivedIds("prima 4k"));
  // A name that holds both texts, such as "Digi Sport 1 Digi 4K", gets no ids from this step.
  if (has("digi 4k") && !has("digi sport")) append(keys, tables.derivedIds("digi 4k"));
  if (has("travel ro")) append(keys, tables.derivedIds("travel channel"));
  if (has("travel mix")) append(keys, tables.derivedIds("travel mix"));
  // The match needs a word start: "e! hd" passes, while "cine!" does not, because a letter stands
  // before its e.
  if (lowerName.contains(kEntertainment)) append(keys, tables.derivedIds("e! entertainment"));
  if (has("filmbox")) append(keys, tables.derivedIds("filmbox"));
  if (!lowerName.isEmpty()) keys.push_back(lowerName.toStdString());
  return keys;
}

}  // namespace tarvio::catalogue
