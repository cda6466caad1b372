/*
 * Folds the quality variants of one station into a family and answers list, playback and catch-up
 * questions from that index. A stream's name is reduced to a base name and a tier, remembered per
 * name; the base name and the canonical EPG id give the family key under which rebuildIndex stores
 * groups. Lookups find a family only after an indexing call, and setPanelServer must come before
 * catch-up indexing, which reads its flag. The index is shared with working copies and copied
 * before a change, while m_revision counts changes so that a fold on a worker can tell whether its
 * result is stale.
 */
#include "catalogue/live_channel_group_service.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <unordered_set>

#include <QRegularExpression>
#include <QString>
#include <QThreadPool>

#include "catalogue/functional_tv_archive.h"
#include "catalogue/live_auto_quality_selector.h"
#include "catalogue/live_quality_preferences.h"
#include "data/config/operator_settings.h"
#include "support/coro/off_loop.h"
#include "support/text/text_functions.h"

namespace tarvio::catalogue {

using support::text::lowerTrimmed;
using support::text::toQString;

using data::LiveStream;
using T = LiveQualityTier;

namespace {

// The two prefixes keep an EPG id and a base name with the same text from meeting under one key;
// the code also tests them to learn which kind of key it holds.
constexpr std::string_view kEpgPrefix = "epg:";
constexpr std::string_view kNamePrefix = "name:";
// Archive length in days for a stream whose own value is below 1.
constexpr std::int64_t kDaysWhenUnset = 7;

// The range from tab to carriage return also covers line feed, vertical tab and form feed. A
// no-break space is not included and stays in the name.
bool isAsciiSpace(QChar c) {
  const char16_t u = c.unicode();
  return u == ' ' || (u >= '\t' && u <= '\r');
}

// Runs of ASCII white space become one blank; the ends are trimmed.
QString collapseSpaces(const QString& text) {
  QString out;
  out.reserve(text.size());
  bool pendingBlank = false;
  for (const QChar c : text) {
    if (isAsciiSpace(c)) {
      // A gap is only noted here and written before the next visible character, which drops blanks
      // at both ends: "  news   one " becomes "news one".
      pendingBlank = !out.isEmpty();
      continue;
    }
    if (pendingBlank) out.append(u' ');
    pendingBlank = false;
    out.append(c);
  }
  return out;
}

// Covers the superscript letters of the phonetic blocks and the spacing modifier letters, which
// names use as small raised marks.
bool isModifierLetter(char16_t u) {
  return (u >= 0x1D2C && u <= 0x1DBF) || (u >= 0x02B0 && u <= 0x02FF);
}

// The normalised form of a lower-cased name.
QString normalizedLower(const QString& lowerName) {
  static const QRegularExpression kFibraPrefix(QStringLiteral("fibra:\\s*"));
  QString s = lowerName.trimmed();
  if (s.contains(QLatin1String("fibra:"))) s.remove(kFibraPrefix);
  s.replace(u'.', u' ');
  // Order matters: the raised "fhd" is replaced before the raised "hd", which would otherwise
  // match its tail and leave a stray letter. Blanks around each word split it from its neighbours,
  // so "news4k" becomes "news 4k"; collapseSpaces removes the extra ones. Plain "hd" and "sd" are
  // not in the table, so they count only where they already stand alone.
  static const std::pair<QString, QString> kSpaced[] = {
      {QStringLiteral("\u1DA0\u1D34\u1D30"), QStringLiteral(" fhd ")},
      {QStringLiteral("fhd"), QStringLiteral(" fhd ")},
      {QStringLiteral("\u1D34\u1D30"), QStringLiteral(" hd ")},
      {QStringLiteral("\u02E2\u1D48"), QStringLiteral(" sd ")},
      {QStringLiteral("4k"), QStringLiteral(" 4k ")},
      {QStringLiteral("uhd"), QStringLiteral(" uhd ")},
      {QStringLiteral("h265"), QStringLiteral(" h265 ")},
      {QStringLiteral("hevc"), QStringLiteral(" hevc ")},
  };
  for (const auto& [from, to] : kSpaced) {
    if (s.contains(from)) s.replace(from, to);
  }
  // Must follow the table, because this would erase the raised tier words before they could be
  // read. What is left of such letters carries no tier and is dropped.
  s.removeIf([](QChar c) { return isModifierLetter(c.unicode()); });
  return collapseSpaces(s);
}

QString normalized(std::string_view name) { return normalizedLower(toQString(name).toLower()); }

bool isAsciiWordChar(QChar c) {
  const char16_t u = c.unicode();
  // The bound of 0x80 comes first so that std::isalnum gets a value it accepts. Letters outside
  // ASCII therefore end a word here.
  return u < 0x80 && (std::isalnum(static_cast<unsigned char>(u)) || u == '_');
}

// The end of the run of ASCII word characters that starts at `i`.
qsizetype asciiWordEnd(const QString& s, qsizetype i) {
  while (i < s.size() && isAsciiWordChar(s[i])) ++i;
  return i;
}

// Whether one of `words` stands in `s` as a whole word, bounded as `\b…\b` bounds it: by
// blanks, brackets or punctuation alike, so "(hd)" names the tier the base name drops.
bool hasWholeWord(const QString& s, std::initializer_list<QLatin1String> words) {
  qsizetype i = 0;
  while (i < s.size()) {
    if (!isAsciiWordChar(s[i])) {
      ++i;
      continue;
    }
    // Compares the whole run of word characters, so "uhd" is not taken for "hd".
    const qsizetype end = asciiWordEnd(s, i);
    const QStringView word = QStringView(s).mid(i, end - i);
    if (std::find(words.begin(), words.end(), word) != words.end()) return true;
    i = end;
  }
  return false;
}

// The order settles names with several tier words: "news one fhd h265" is h265, and "news one 4k
// hd" is uhd4k.
T tierOfNormalized(const QString& n, const QString& lowerName) {
  if (hasWholeWord(n, {QLatin1String("fibra")})) return T::fibra;
  // The normalised form has already lost a "fibra:" prefix, so this test needs the lower-cased
  // original.
  if (lowerName.contains(QLatin1String("fibra:"))) return T::fibra;
  if (hasWholeWord(n, {QLatin1String("4k"), QLatin1String("uhd")})) return T::uhd4k;
  if (hasWholeWord(n, {QLatin1String("h265"), QLatin1String("hevc")})) return T::h265;
  if (hasWholeWord(n, {QLatin1String("fhd")})) return T::fhd;
  if (hasWholeWord(n, {QLatin1String("hd")})) return T::hd;
  if (hasWholeWord(n, {QLatin1String("sd")})) return T::sd;
  return T::unknown;
}

// Blanks out every tier word that stands as a whole word, as `\b(sd|hd|…)\b` with ASCII word
// characters would.
void blankTierWords(QString& s) {
  // "h264" is removed from the base name although tierOfNormalized gives it no tier.
  static const std::array<QLatin1String, 9> kWords{
      QLatin1String("sd"),   QLatin1String("hd"),   QLatin1String("fhd"),
      QLatin1String("4k"),   QLatin1String("uhd"),  QLatin1String("fibra"),
      QLatin1String("hevc"), QLatin1String("h265"), QLatin1String("h264")};
  qsizetype i = 0;
  while (i < s.size()) {
    if (!isAsciiWordChar(s[i])) {
      ++i;
      continue;
    }
    qsizetype end = asciiWordEnd(s, i);
    const QStringView word = QStringView(s).mid(i, end - i);
    if (std::find(kWords.begin(), kWords.end(), word) != kWords.end()) {
      s.replace(i, end - i, QStringLiteral(" "));
      // The word has shrunk to one blank, so the scan goes on right behind it; the old end would
      // skip text. The view of the word is not used after the replacement.
      end = i + 1;
    }
    i = end;
  }
}

// Cuts a normalised name down to what all variants of a station share. "[hd] news one (backup)"
// first loses the leading bracket, then "(backup)" and "hd", which leaves "] news one"; the second
// pass over leading marks gives "news one". The result may be empty when a name holds only tier
// words.
QString baseOfNormalized(const QString& normalizedName) {
  static const QRegularExpression kEmptyParens(QStringLiteral("\\(\\s*\\)"));
  static const QRegularExpression kBraces(QStringLiteral("\\{[^}]*\\}"));
  // Letters and digits of any script start a name (Romanian names begin with Ș, Ț, Î, Â).
  static const QRegularExpression kLeadingMarks(QStringLiteral("^[^\\p{L}\\p{N}]+"));
  // The brackets are optional, so "backup" goes with or without them and takes the blanks around
  // it along.
  static const QRegularExpression kBackup(QStringLiteral("\\(?\\s*backup\\s*\\)?"),
                                          QRegularExpression::CaseInsensitiveOption);
  QString s = normalizedName;
  if (s.contains(u'(')) s.replace(kEmptyParens, QStringLiteral(" "));
  if (s.contains(u'{')) s.replace(kBraces, QStringLiteral(" "));
  if (!s.isEmpty() && !s.front().isLetterOrNumber()) s.remove(kLeadingMarks);
  if (s.contains(QLatin1String("backup"), Qt::CaseInsensitive)) {
    s.replace(kBackup, QStringLiteral(" "));
  }
  blankTierWords(s);
  // "(hd)" and "[hd]" leave a pair with nothing inside, "[hd] pro tv" a leading mark.
  static const QRegularExpression kEmptiedBrackets(QStringLiteral("\\(\\s*\\)|\\[\\s*\\]"));
  if (s.contains(u'(') || s.contains(u'[')) s.replace(kEmptiedBrackets, QStringLiteral(" "));
  // Collapsing first puts the first visible character at the front, where the next test looks for
  // a leading mark.
  s = collapseSpaces(s);
  if (!s.isEmpty() && !s.front().isLetterOrNumber()) s.remove(kLeadingMarks);
  return s;
}

// The plain search is a cheap test before the pattern, which accepts "backup" only as a whole
// word.
bool isBackupNamed(const QString& lowerName) {
  static const QRegularExpression kBackupWord(QStringLiteral("\\bbackup\\b"));
  return lowerName.contains(QLatin1String("backup")) && lowerName.contains(kBackupWord);
}

// Two ways lead to the same answer: the base name covers dots and tier words, the pattern covers
// missing or repeated blanks in the raw name.
bool isSpecialStationName(const QString& lowerName, const std::string& lowerBaseName) {
  static const QRegularExpression kSuceava(QStringLiteral("antena\\s*3\\s*suceava"));
  if (lowerBaseName == "antena 3 suceava") return true;
  return lowerName.contains(QLatin1String("suceava")) && lowerName.contains(kSuceava);
}

// The writable twin of liveVariantFor. The pointer is valid only until something is appended to
// the list.
LiveStream* slotFor(LiveTierVariants& variants, T tier) {
  for (auto& [t, s] : variants) {
    if (t == tier) return &s;
  }
  return nullptr;
}

// Replacing in place keeps the tier at its position, and with it the order in which failover walks
// the list.
void setSlot(LiveTierVariants& variants, T tier, const LiveStream& stream) {
  if (auto* slot = slotFor(variants, tier)) {
    *slot = stream;
  } else {
    variants.emplace_back(tier, stream);
  }
}

std::int64_t daysOrDefault(std::int64_t days) { return days < 1 ? kDaysWhenUnset : days; }

// The suffix shown in lists is coarser than the tier: fibra, h265 and fhd all read " HD". No tier
// and an unknown tier add nothing.
std::string_view suffixFor(std::optional<T> tier) {
  if (!tier) return "";
  switch (*tier) {
    case T::sd:
      return " SD";
    case T::uhd4k:
      return " 4K";
    case T::unknown:
      return "";
    case T::fibra:
    case T::h265:
    case T::fhd:
    case T::hd:
      break;
  }
  return " HD";
}

bool hasAnyTier(const LiveChannelGroup& g, std::initializer_list<T> tiers) {
  return std::any_of(tiers.begin(), tiers.end(),
                     [&](T t) { return g.primaryFor(t) || g.backupFor(t); });
}

}  // namespace

// Places a variant in its tier's primary or backup slot. A stream already in a slot (the same
// list indexed again) only refreshes that slot, so a second pass never makes a stream its own
// backup.
void LiveChannelGroupService::assignVariant(LiveTierVariants& primary, LiveTierVariants& backup,
                                            T tier, const LiveStream& stream) const {
  LiveStream* taken = slotFor(primary, tier);
  if (!taken) {
    primary.emplace_back(tier, stream);
    return;
  }
  if (taken->streamId == stream.streamId) {
    *taken = stream;
    return;
  }
  LiveStream* spare = slotFor(backup, tier);
  if (spare && spare->streamId == stream.streamId) {
    *spare = stream;
    return;
  }
  // The flags are copied out at once, because the second facts call may clear the memo that the
  // first result lies in.
  const bool newIsBackup = facts(stream.name).backupNamed;
  const bool oldIsBackup = facts(taken->name).backupNamed;
  if (newIsBackup == oldIsBackup) {
    // Two names of the same kind: the first stream stays primary and the next one becomes the
    // backup. A third finds both slots taken and gets none.
    if (!spare) backup.emplace_back(tier, stream);
  } else if (!newIsBackup) {
    // The old primary must be saved before it is overwritten. With "News One HD backup" placed
    // first and "News One HD" second, the second ends as primary and the first as backup.
    setSlot(backup, tier, *taken);
    *taken = stream;
  } else {
    // A stream named as a backup replaces whatever backup the tier had, unlike the case of two
    // equal kinds.
    setSlot(backup, tier, stream);
  }
}

// Names are few against the lookups made with them; the memo is bounded all the same.
constexpr std::size_t kMaxRememberedNames = 200'000;

// Lower-cases and normalises once for all the facts. "News One FHD Backup" gives the base "news
// one", the tier fhd and the backup flag; the flag has to come from the lower-cased name, since
// the base has lost the word.
LiveChannelGroupService::NameFacts LiveChannelGroupService::factsOf(const std::string& name) {
  const QString lower = toQString(name).toLower();
  const QString n = normalizedLower(lower);
  NameFacts f{.lowerBase = baseOfNormalized(n).toStdString(), .tier = tierOfNormalized(n, lower)};
  f.specialStation = isSpecialStationName(lower, f.lowerBase);
  f.backupNamed = isBackupNamed(lower);
  return f;
}

// Returns a reference into the memo, good until the memo is cleared, here at the size limit or in
// clear(). Even const methods write to the memo through this call, so one object must not serve
// two threads at once; a working copy has a memo of its own.
const LiveChannelGroupService::NameFacts& LiveChannelGroupService::facts(
    const std::string& name) const {
  if (const auto it = m_nameFacts.find(name); it != m_nameFacts.end()) return it->second;
  if (m_nameFacts.size() >= kMaxRememberedNames) m_nameFacts.clear();
  return m_nameFacts.emplace(name, factsOf(name)).first->second;
}

bool LiveChannelGroupService::isSpecialStation(const LiveStream& stream) const {
  return facts(stream.name).specialStation;
}

LiveChannelGroupService& LiveChannelGroupService::instance() {
  static LiveChannelGroupService service;
  return service;
}

LiveChannelGroupService::LiveChannelGroupService()
    : m_tables(std::make_shared<const LiveChannelTables>(LiveChannelTables::current())),
      m_logoImageHost(data::OperatorSettings::current().liveLogoImageHost) {}

// Shares the index and the tables instead of copying them, which keeps the start of a fold cheap.
// The memo of names and the quality preferences are not taken over; folding a list reads no
// preference.
LiveChannelGroupService::LiveChannelGroupService(WorkingCopy, const LiveChannelGroupService& from)
    : m_listMode(from.m_listMode),
      m_tables(from.m_tables),
      m_operatorPanel(from.m_operatorPanel),
      m_logoImageHost(from.m_logoImageHost),
      m_index(from.m_index),
      m_revision(from.m_revision) {}

// Every change to the maps goes through here. If a working copy still shares the index, the maps
// are copied first and the change lands in the new ones, so the worker goes on reading an
// unchanged index.
LiveChannelGroupService::Index& LiveChannelGroupService::changedIndex() {
  if (m_index.use_count() > 1) {
    m_index = std::make_shared<Index>(*m_index);
  } else {
    // A working copy that let go of these maps on a worker read them until then.
    std::atomic_thread_fence(std::memory_order_acquire);
  }
  return *m_index;
}

void LiveChannelGroupService::setPanelServer(std::string_view serverUrl) {
  m_operatorPanel = data::OperatorSettings::current().isOperatorPanel(serverUrl);
  // The panel flag alters which rows have catch-up, so a fold begun under the earlier server must
  // count as stale.
  ++m_revision;
}

void LiveChannelGroupService::clear() {
  m_nameFacts.clear();
  // Puts a fresh index in place instead of emptying the old one, which a working copy may still be
  // reading.
  m_index = std::make_shared<Index>();
  ++m_revision;
}

std::string LiveChannelGroupService::normalizeName(std::string_view name) {
  return normalized(name).toStdString();
}

LiveQualityTier LiveChannelGroupService::detectTier(std::string_view name) {
  const QString lower = toQString(name).toLower();
  return tierOfNormalized(normalizedLower(lower), lower);
}

std::string LiveChannelGroupService::baseNameForStream(std::string_view name) {
  const QString base = baseOfNormalized(normalized(name));
  // A name made only of tier words, such as "4K", has no base, so the trimmed original is shown
  // instead.
  if (base.isEmpty()) return toQString(name).trimmed().toStdString();
  return titleCase(base.toStdString());
}

std::string LiveChannelGroupService::titleCase(std::string_view text) {
  // Splitting at single blanks keeps empty words, and the join puts them back, so runs of blanks
  // survive. Only the exact lower-case word "tv" is written in capitals: "news tv" becomes "News
  // TV".
  const QStringList words = toQString(text).split(u' ');
  QStringList out;
  out.reserve(words.size());
  for (const QString& word : words) {
    if (word == QLatin1String("tv")) {
      out << QStringLiteral("TV");
    } else if (word.isEmpty()) {
      out << word;
    } else {
      out << word.front().toUpper() + word.mid(1);
    }
  }
  return out.join(u' ').toStdString();
}

std::string LiveChannelGroupService::canonicalEpgId(std::string_view epgChannelId) const {
  const std::string id = lowerTrimmed(epgChannelId);
  if (id.empty()) return id;
  // One alias step only: the canonical id found is not looked up again.
  if (const std::string* canonical = m_tables->aliasFor(id)) return *canonical;
  return id;
}

// Works from the name alone, without the service and its memo, and gives the same answer as the
// specialStation fact.
bool liveMultiQualityExcludedStream(const LiveStream& stream) {
  const QString lower = toQString(stream.name).toLower();
  return isSpecialStationName(lower, baseOfNormalized(normalizedLower(lower)).toStdString());
}

bool LiveChannelGroupService::qualifiesForPilotGrouping(const LiveStream& stream) const {
  return qualifiesForPilotGrouping(facts(stream.name), canonicalEpgId(stream.epgChannelId));
}

// Decides whether a stream may join a family; the first rule that applies settles it. The
// exclusions come first, so neither a pilot id nor a pilot name can bring an excluded station or a
// dedicated 4K channel back in. The id is expected in canonical form.
bool LiveChannelGroupService::qualifiesForPilotGrouping(const NameFacts& f,
                                                        const std::string& id) const {
  const std::string& base = f.lowerBase;
  if (f.specialStation) return false;
  if (m_tables->isDedicated4kId(id)) return false;
  if (!id.empty() && m_tables->isPilotEpgId(id)) return true;
  if (!LiveChannelTables::isPilotName(base)) return false;
  if (id.empty()) return true;
  const std::string* tableId = m_tables->pilotIdFor(base);
  if (!tableId) return true;
  // The table's id is compared as written and in canonical form, because it may itself be an alias
  // of the id the stream now carries.
  if (id == *tableId || id == canonicalEpgId(*tableId)) return true;
  // A panel's own short id, not another feed's XMLTV id.
  return id.find('.') == std::string::npos;
}

std::string LiveChannelGroupService::familyKey(const LiveStream& stream) const {
  return familyKey(facts(stream.name), canonicalEpgId(stream.epgChannelId));
}

// Tries the EPG id, then the id the table gives for the base name, then the name itself. A stream
// with a short panel id thus shares the "epg:" key of its station as long as the table knows its
// name. An empty result means no family. Exclusions are not tested here, so indexing asks
// qualifiesForPilotGrouping first.
std::string LiveChannelGroupService::familyKey(const NameFacts& f, const std::string& id) const {
  if (!id.empty() && m_tables->isPilotEpgId(id)) return std::string(kEpgPrefix) + id;
  const std::string& base = f.lowerBase;
  if (const std::string* tableId = m_tables->pilotIdFor(base)) {
    return std::string(kEpgPrefix) + *tableId;
  }
  if (LiveChannelTables::isPilotName(base)) return std::string(kNamePrefix) + base;
  return {};
}

std::string LiveChannelGroupService::listEpgChannelIdFor(
    const std::string& key, const std::vector<const LiveStream*>& members,
    const std::string& fallback) const {
  if (key.starts_with(kEpgPrefix)) return key.substr(kEpgPrefix.size());
  // For a family keyed by name, the first member with a dotted id supplies the EPG id, so the
  // order of the members counts. Short ids are passed over.
  for (const LiveStream* member : members) {
    std::string id = canonicalEpgId(member->epgChannelId);
    if (id.find('.') != std::string::npos) return id;
  }
  return canonicalEpgId(fallback);
}

// Sorts the streams into buckets by family key, then builds a group from each bucket. It adds to
// what is there: families absent from this list stay, and a family seen before keeps its earlier
// variants. Only clear() starts from nothing.
void LiveChannelGroupService::rebuildIndex(const std::vector<LiveStream>& streams) {
  ++m_revision;
  // The vector keeps families in the order they were first met, and the map gives each key's
  // position in it. The members are pointers into the caller's list, which must not change during
  // the call.
  std::vector<std::pair<std::string, std::vector<const LiveStream*>>> buckets;
  std::unordered_map<std::string, std::size_t> bucketOf;
  for (const LiveStream& stream : streams) {
    // A stream without an id has no identity to find it by again.
    if (stream.streamId <= 0) continue;
    const NameFacts& f = facts(stream.name);
    const std::string id = canonicalEpgId(stream.epgChannelId);
    if (!qualifiesForPilotGrouping(f, id)) continue;
    std::string key = familyKey(f, id);
    if (key.empty()) continue;
    // The size before appending is the position a new bucket will get. For a known key try_emplace
    // changes nothing and returns the earlier position.
    const auto [it, added] = bucketOf.try_emplace(key, buckets.size());
    if (added) buckets.emplace_back(std::move(key), std::vector<const LiveStream*>{});
    buckets[it->second].second.push_back(&stream);
  }
  // Without a bucket nothing will be written, so the maps are not copied for nothing.
  Index* index = buckets.empty() ? nullptr : &changedIndex();
  for (const auto& [key, members] : buckets) {
    const auto oldIt = index->groupsByKey.find(key);
    const GroupPtr old = oldIt == index->groupsByKey.end() ? nullptr : oldIt->second;
    LiveTierVariants primary = old ? old->primaryByTier : LiveTierVariants{};
    LiveTierVariants backup = old ? old->backupByTier : LiveTierVariants{};
    for (const LiveStream* member : members) {
      T tier = facts(member->name).tier;
      if (tier == T::unknown) {
        // A plain pilot name (no tier word, so none of " hd ", " sd ", " 4k " …) is the SD
        // feed, unless SD is taken already.
        if (liveVariantFor(primary, T::sd)) continue;
        tier = T::sd;
      }
      assignVariant(primary, backup, tier, *member);
    }
    // One variant alone is no family: a station with just an HD stream keeps its ordinary row. Two
    // tiers, or one tier with a backup, are enough.
    if (primary.size() < 2 && backup.empty()) continue;

    auto group = std::make_shared<LiveChannelGroup>();
    group->key = key;
    const LiveStream* rep = nullptr;
    // The representative lends the family its stream id and is the last resort for playback. When
    // none of these tiers has a primary, the lowest stream id among the members is taken, which
    // does not depend on the order of the list.
    for (const T tier : {T::fhd, T::hd, T::sd}) {
      if ((rep = liveVariantFor(primary, tier))) break;
    }
    if (!rep) {
      rep = *std::min_element(
          members.begin(), members.end(),
          [](const LiveStream* a, const LiveStream* b) { return a->streamId < b->streamId; });
    }
    group->representative = *rep;
    const std::string* shown = key.starts_with(kEpgPrefix)
                                   ? m_tables->displayNameFor(key.substr(kEpgPrefix.size()))
                                   : nullptr;
    group->displayName = shown ? *shown : baseNameForStream(rep->name);
    group->listEpgChannelId = listEpgChannelIdFor(key, members, old ? old->listEpgChannelId : "");
    group->primaryByTier = std::move(primary);
    group->backupByTier = std::move(backup);

    // From here on the group is only read. A rebuild replaces the pointer in the maps, so a caller
    // that still holds the earlier group keeps a complete one.
    const GroupPtr stored = group;
    auto& byStreamId = index->groupsByStreamId;
    index->groupsByKey[key] = stored;
    // Every member leads to the family, even one that got no slot. The loops over the slots then
    // move the streams of earlier passes from the replaced group to this one.
    for (const LiveStream* member : members) byStreamId[member->streamId] = stored;
    for (const auto& [tier, s] : stored->primaryByTier) byStreamId[s.streamId] = stored;
    for (const auto& [tier, s] : stored->backupByTier) byStreamId[s.streamId] = stored;
    byStreamId[stored->representative.streamId] = stored;
  }
}

LiveChannelGroupService::GroupPtr LiveChannelGroupService::groupByStreamId(
    std::int64_t streamId) const {
  const auto it = m_index->groupsByStreamId.find(streamId);
  return it == m_index->groupsByStreamId.end() ? nullptr : it->second;
}

LiveChannelGroupService::GroupPtr LiveChannelGroupService::groupByKey(
    const std::string& key) const {
  if (key.empty()) return nullptr;
  const auto it = m_index->groupsByKey.find(key);
  return it == m_index->groupsByKey.end() ? nullptr : it->second;
}

LiveChannelGroupService::GroupPtr LiveChannelGroupService::groupForListStream(
    const LiveStream& stream) const {
  return groupForListStream(stream, facts(stream.name));
}

// Gives a family only in compact mode. A stream id that was indexed decides first; otherwise the
// key is enough, without asking whether the stream qualifies.
LiveChannelGroupService::GroupPtr LiveChannelGroupService::groupForListStream(
    const LiveStream& stream, const NameFacts& f) const {
  if (m_listMode != data::LiveListMode::compact) return nullptr;
  if (f.specialStation) return nullptr;
  if (GroupPtr g = groupByStreamId(stream.streamId)) return g;
  return groupByKey(familyKey(f, canonicalEpgId(stream.epgChannelId)));
}

LiveChannelGroupService::GroupPtr LiveChannelGroupService::resolvePilotGroupForStream(
    const LiveStream& stream) const {
  return resolvePilotGroupForStream(stream, facts(stream.name));
}

// Works in every list mode and is stricter than groupForListStream: a stream not indexed by id
// must qualify before its key is tried.
LiveChannelGroupService::GroupPtr LiveChannelGroupService::resolvePilotGroupForStream(
    const LiveStream& stream, const NameFacts& f) const {
  if (f.specialStation) return nullptr;
  if (GroupPtr g = groupByStreamId(stream.streamId)) return g;
  const std::string id = canonicalEpgId(stream.epgChannelId);
  if (!qualifiesForPilotGrouping(f, id)) return nullptr;
  return groupByKey(familyKey(f, id));
}

std::vector<LiveQualityTier> LiveChannelGroupService::availableTiers(const LiveChannelGroup& g) {
  std::vector<T> tiers;
  // The order in which tiers are offered. It puts hd before h265, unlike the order
  // candidateStreams tries them in.
  for (const T tier : {T::fibra, T::uhd4k, T::fhd, T::hd, T::h265, T::sd}) {
    if (g.primaryFor(tier) || g.backupFor(tier)) tiers.push_back(tier);
  }
  return tiers;
}

std::vector<std::int64_t> LiveChannelGroupService::epgLookupStreamIds(
    const LiveStream& stream) const {
  // The row's own id stays in front, followed by the representative, the primaries and the
  // backups, each id once, so a lookup that walks the list asks the row itself first.
  std::vector<std::int64_t> ids{stream.streamId};
  const GroupPtr g = groupForListStream(stream);
  if (!g) return ids;
  const auto add = [&](std::int64_t id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  };
  add(g->representative.streamId);
  for (const auto& [tier, s] : g->primaryByTier) add(s.streamId);
  for (const auto& [tier, s] : g->backupByTier) add(s.streamId);
  return ids;
}

// Quality selection.

LiveStream LiveChannelGroupService::playbackStream(const LiveStream& stream) const {
  const GroupPtr g = groupForListStream(stream);
  if (!g) return stream;
  // A stored preference wins even if the family lacks that tier; streamForTier then falls back to
  // the representative.
  if (const auto tier = m_quality.preferenceFor(g->key)) {
    return g->streamForTier(*tier);
  }
  return g->streamForAuto();
}

LiveStream LiveChannelGroupService::instantPlaybackStream(const LiveStream& stream) const {
  const GroupPtr g = groupForListStream(stream);
  if (!g) return stream;
  if (const auto tier = m_quality.preferenceFor(g->key)) {
    return g->streamForTier(*tier);
  }
  // Chooses without waiting for the device cap. Unlike streamForAuto it takes a tier's backup
  // before it moves to the next tier. 4K is not listed, so it is reached only through the last
  // line, when none of these tiers has a stream.
  for (const T tier : {T::fhd, T::hd, T::h265, T::fibra, T::sd}) {
    if (const auto* s = g->primaryFor(tier)) return *s;
    if (const auto* s = g->backupFor(tier)) return *s;
  }
  return g->streamForAuto();
}

std::vector<LiveStream> LiveChannelGroupService::playbackFailoverCandidates(
    const LiveStream& stream, LiveQualityTier cap, const LiveStream& firstChoice) const {
  std::vector<LiveStream> list{firstChoice};
  GroupPtr g = groupForListStream(stream);
  // The row may lead to no family while the stream chosen for it does.
  if (!g) g = groupForListStream(firstChoice);
  if (!g) return list;
  std::unordered_set<std::int64_t> seen{firstChoice.streamId};
  const auto add = [&](const LiveStream& s) {
    if (seen.insert(s.streamId).second) list.push_back(s);
  };
  // Streams under the cap come first; the rest of the family follows as a last resort, even above
  // the cap. With the cap at FHD, first choice HD and a family of 4K, FHD and HD, the order is HD,
  // FHD, 4K.
  for (const auto& s : LiveAutoQualitySelector::candidateStreams(*g, cap)) add(s);
  for (const auto& [tier, s] : g->primaryByTier) add(s);
  for (const auto& [tier, s] : g->backupByTier) add(s);
  return list;
}

std::string LiveChannelGroupService::qualityLabelForPlayback(const LiveStream& playing) const {
  const GroupPtr g = groupByStreamId(playing.streamId);
  if (!g) return {};
  if (m_quality.isAuto(g->key)) return "AUTO";
  // The slot is asked before the name, because a plain name sits in the SD slot although
  // detectTier finds nothing in it. A backup is labelled from its name.
  for (const auto& [tier, s] : g->primaryByTier) {
    if (s.streamId == playing.streamId) return std::string(liveQualityTierLabel(tier));
  }
  return std::string(liveQualityTierLabel(detectTier(playing.name)));
}

std::optional<LiveQualityTier> LiveChannelGroupService::activeTierForPlayback(
    const LiveStream& playing) const {
  const GroupPtr g = groupByStreamId(playing.streamId);
  if (!g) return std::nullopt;
  // The slot's tier wins over the name, for primaries and backups alike, so a plain name placed as
  // SD is reported as SD.
  for (const auto* variants : {&g->primaryByTier, &g->backupByTier}) {
    for (const auto& [tier, s] : *variants) {
      if (s.streamId == playing.streamId) return tier;
    }
  }
  const T named = detectTier(playing.name);
  if (named == T::unknown) return std::nullopt;
  return named;
}

std::vector<LiveQualityTier> LiveChannelGroupService::qualityTiersForInfoBar(
    const LiveStream& row, const LiveStream& playing) const {
  if (const GroupPtr g = groupForListStream(row)) return availableTiers(*g);
  return {tierBadgeForStream(playing)};
}

// Catch-up.

std::optional<std::int64_t> LiveChannelGroupService::functionalArchiveStreamIdFor(
    const LiveStream& row) const {
  // Streams of other panels are not matched against the archive tables. On the operator's panel
  // the search goes from the row's own id to its EPG id, its base name and at last its family key.
  if (!m_operatorPanel) return std::nullopt;
  if (FunctionalTvArchive::offersArchive(row.streamId)) return row.streamId;
  const std::string id = canonicalEpgId(row.epgChannelId);
  if (!id.empty()) {
    if (const auto archive = m_tables->archiveStreamIdForEpg(id)) return archive;
  }
  if (const auto archive = FunctionalTvArchive::streamIdForBaseName(facts(row.name).lowerBase)) {
    return archive;
  }
  // The family key can reach further than the row's own data: the pilot table may give an EPG id
  // for a row that carries none or only a short one.
  const std::string key = familyKey(row);
  if (key.starts_with(kEpgPrefix)) {
    return m_tables->archiveStreamIdForEpg(key.substr(kEpgPrefix.size()));
  }
  if (key.starts_with(kNamePrefix)) {
    return FunctionalTvArchive::streamIdForBaseName(key.substr(kNamePrefix.size()));
  }
  return std::nullopt;
}

bool LiveChannelGroupService::hasArchiveForList(const LiveStream& row) const {
  // Elsewhere the panel's own flag counts. On the operator's panel that flag is ignored and the
  // archive tables alone decide.
  if (!m_operatorPanel) return row.tvArchive;
  return functionalArchiveStreamIdFor(row).has_value();
}

std::int64_t LiveChannelGroupService::archiveDurationDaysForList(const LiveStream& row) const {
  // Zero means no archive. A row whose flag is set but whose duration is 0 is given 7 days.
  if (!m_operatorPanel) return row.tvArchive ? daysOrDefault(row.tvArchiveDuration) : 0;
  const auto archive = functionalArchiveStreamIdFor(row);
  if (!archive) return 0;
  // A stream registered from the catalogue knows its own duration; the table's figure serves only
  // when none is registered.
  if (const LiveStream* registered = catchupByStreamId(*archive)) {
    return daysOrDefault(registered->tvArchiveDuration);
  }
  return FunctionalTvArchive::durationDaysFor(*archive);
}

LiveStream LiveChannelGroupService::catchupStreamForList(const LiveStream& row) const {
  // The result is the row itself when no archive is known, so callers look at tvArchive before
  // they offer catch-up.
  const auto archive = functionalArchiveStreamIdFor(row);
  if (!archive) return row;
  if (const LiveStream* registered = catchupByStreamId(*archive)) return *registered;
  return FunctionalTvArchive::stubFromListRow(row, *archive);
}

// The pointer leads into the index: copy the stream if it must outlast a change or a replacement
// of the index.
const LiveStream* LiveChannelGroupService::catchupByStreamId(std::int64_t streamId) const {
  const auto it = m_index->catchupByStreamId.find(streamId);
  return it == m_index->catchupByStreamId.end() ? nullptr : &it->second;
}

const LiveStream* LiveChannelGroupService::catchupByKey(const std::string& key) const {
  const auto it = m_index->catchupByKey.find(key);
  return it == m_index->catchupByKey.end() ? nullptr : &it->second;
}

void LiveChannelGroupService::registerCatchupStream(const LiveStream& stream) {
  if (stream.streamId <= 0) return;
  ++m_revision;
  Index& index = changedIndex();
  // Stores the stream under its id, its family key and its EPG id, so that another variant of the
  // station can find it. A later registration replaces an earlier one under the same key.
  index.catchupByStreamId.insert_or_assign(stream.streamId, stream);
  if (std::string key = familyKey(stream); !key.empty()) {
    index.catchupByKey.insert_or_assign(std::move(key), stream);
  }
  if (const std::string id = canonicalEpgId(stream.epgChannelId); !id.empty()) {
    index.catchupByKey.insert_or_assign(std::string(kEpgPrefix) + id, stream);
  }
}

void LiveChannelGroupService::indexFunctionalArchiveFromCatalog(
    const std::vector<LiveStream>& streams) {
  if (!m_operatorPanel) return;
  for (const LiveStream& s : streams) {
    if (FunctionalTvArchive::offersArchive(s.streamId)) {
      registerCatchupStream(FunctionalTvArchive::withArchiveEnabled(s));
    }
  }
}

void LiveChannelGroupService::indexCatchupCatalog(const std::vector<LiveStream>& streams) {
  for (const LiveStream& s : streams) {
    if (m_operatorPanel && FunctionalTvArchive::offersArchive(s.streamId)) {
      // The archive tables vouch for this stream, so it is registered as having an archive even if
      // the panel's flag is not set.
      registerCatchupStream(FunctionalTvArchive::withArchiveEnabled(s));
    } else if (s.tvArchive) {
      registerCatchupStream(s);
    }
  }
}

void LiveChannelGroupService::rebuildIndexFromCatalog(const std::vector<LiveStream>& allStreams) {
  rebuildIndex(allStreams);
  // Registers streams the archive tables name whatever their flag says; the filter below would
  // miss those without tvArchive.
  indexFunctionalArchiveFromCatalog(allStreams);
  std::vector<LiveStream> archived;
  std::copy_if(allStreams.begin(), allStreams.end(), std::back_inserter(archived),
               [](const LiveStream& s) { return s.tvArchive; });
  indexCatchupCatalog(archived);
}

const LiveStream* LiveChannelGroupService::catchupFromCatalogIndex(const LiveStream& stream) const {
  if (const LiveStream* s = catchupByStreamId(stream.streamId)) return s;
  if (const std::string key = familyKey(stream); !key.empty()) {
    if (const LiveStream* s = catchupByKey(key)) return s;
  }
  // Covers a stream indexed by id in a family whose key differs from the one its own name and EPG
  // id yield.
  if (const GroupPtr g = groupForListStream(stream)) return catchupByKey(g->key);
  return nullptr;
}

// Takes the catch-up stream known to the index, and searches the given list only if that one has
// no archive. The first stream that matches by id, EPG id or family wins, so the order of the list
// matters. Without a match the result still has tvArchive unset.
LiveStream LiveChannelGroupService::resolveCatchupStream(
    const LiveStream& row, const std::vector<LiveStream>& archivedStreams) const {
  LiveStream c = catchupStreamForList(row);
  if (c.tvArchive) return c;
  const GroupPtr own = groupForListStream(row);
  // Outside compact mode there is no group, so the key is worked out from the row itself.
  const std::string key = own ? own->key : familyKey(row);
  const std::string epg = lowerTrimmed(row.epgChannelId);
  for (const LiveStream& s : archivedStreams) {
    if (!s.tvArchive) continue;
    if (s.streamId == row.streamId) return s;
    if (!epg.empty() && lowerTrimmed(s.epgChannelId) == epg) return s;
    if (!key.empty()) {
      const GroupPtr g = groupForListStream(s);
      if ((g && g->key == key) || familyKey(s) == key) return s;
    }
  }
  return c;
}

// List rows.

std::vector<LiveStream> LiveChannelGroupService::consolidate(const std::vector<LiveStream>& streams,
                                                             bool qualifiedOnly) const {
  if (m_listMode != data::LiveListMode::compact) return streams;
  std::vector<LiveStream> rows;
  rows.reserve(streams.size());
  std::unordered_set<std::string> seen;
  for (const LiveStream& s : streams) {
    const NameFacts& f = facts(s.name);
    if (f.specialStation) {
      rows.push_back(s);
      continue;
    }
    // The strict lookup serves the main list, the looser one the catch-up list.
    const GroupPtr g = qualifiedOnly ? resolvePilotGroupForStream(s, f) : groupForListStream(s, f);
    if (!g) {
      rows.push_back(s);
    } else if (seen.insert(g->key).second) {
      rows.push_back(listRowForGroup(*g, s));
    }
  }
  return rows;
}

std::vector<LiveStream> LiveChannelGroupService::consolidateForDisplay(
    const std::vector<LiveStream>& streams) {
  // Indexing must come first: consolidate looks families up, and each family row reads its
  // catch-up data from the same index.
  rebuildIndex(streams);
  indexFunctionalArchiveFromCatalog(streams);
  return consolidate(streams, true);
}

// Runs consolidateForDisplay on a working copy in a worker and takes over its index if nothing
// changed here meanwhile. The shared pointer keeps the list alive for the worker and for a
// repeated attempt.
QCoro::Task<std::vector<LiveStream>> LiveChannelGroupService::consolidateForDisplayOffLoop(
    std::shared_ptr<const std::vector<LiveStream>> streams) {
  struct Folded {
    std::vector<LiveStream> rows;
    std::shared_ptr<Index> index;
    std::uint64_t revision = 0;
  };
  // A change here during a fold (a sign-in's settings, another list indexed) makes it stale.
  constexpr int kAttempts = 3;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // Noted before the copy is made. Any change on this object raises the counter, so an equal
    // value after the wait shows that the folded index builds on the current one.
    const std::uint64_t startedAt = m_revision;
    // Made here, ended on the worker with its memo of names.
    std::unique_ptr<LiveChannelGroupService> copy(
        new LiveChannelGroupService(WorkingCopy{}, *this));
    auto folding = support::offLoop([copy = std::move(copy), streams] {
      // The braces are evaluated from left to right: the rows are finished before the index they
      // were built with is moved out.
      Folded folded{copy->consolidateForDisplay(*streams), std::move(copy->m_index), 0};
      folded.revision = copy->m_revision;
      return folded;
    });
    Folded folded = co_await std::move(folding);
    const bool stale = m_revision != startedAt;
    // The maps given up may be as large as the list: they are freed on a worker too.
    auto given = stale ? std::move(folded.index) : std::exchange(m_index, std::move(folded.index));
    QThreadPool::globalInstance()->start([given = std::move(given)]() mutable { given.reset(); });
    // A stale result is dropped whole, rows included, since they were made from settings or an
    // index that no longer hold.
    if (stale) continue;
    // The copy counted on from the same start, so taking its number marks the index as changed for
    // other folds under way.
    m_revision = folded.revision;
    co_return std::move(folded.rows);
  }
  // After three stale attempts the fold runs right here. It holds no wait, so nothing on this
  // thread can change the service in between.
  co_return consolidateForDisplay(*streams);
}

std::vector<LiveStream> LiveChannelGroupService::consolidateCatchupForDisplay(
    const std::vector<LiveStream>& streams) const {
  // Indexes nothing: families come from the index as it stands.
  return consolidate(streams, false);
}

// Builds the one row that stands for a family. Stream id and the fields not set below come from
// the representative; number and category come from the member met first, so the row fits the list
// it appears in.
LiveStream LiveChannelGroupService::listRowForGroup(const LiveChannelGroup& g,
                                                    const LiveStream& first) const {
  const LiveStream& rep = g.representative;
  LiveStream row = rep;
  row.num = first.num;
  row.name = listDisplayNameForGroup(g);
  row.streamIcon = bestListIconForGroup(g, first);
  // The representative leads, so its dotted EPG id is preferred for a family keyed by name.
  std::vector<const LiveStream*> members{&rep};
  for (const auto& [tier, s] : g.primaryByTier) members.push_back(&s);
  for (const auto& [tier, s] : g.backupByTier) members.push_back(&s);
  row.epgChannelId = listEpgChannelIdFor(g.key, members, g.listEpgChannelId);
  const LiveStream* indexed = catchupFromCatalogIndex(rep);
  const bool functional = hasArchiveForList(rep);
  row.tvArchive = functional || rep.tvArchive || indexed;
  if (functional) {
    row.tvArchiveDuration = archiveDurationDaysForList(rep);
  } else {
    // Takes the longer of the two lengths, after unset values have become 7: a representative with
    // 0 and a registered stream with 3 give 7.
    row.tvArchiveDuration = std::max(daysOrDefault(rep.tvArchiveDuration),
                                     indexed ? daysOrDefault(indexed->tvArchiveDuration) : 0);
  }
  row.categoryName = first.categoryName ? first.categoryName : rep.categoryName;
  return row;
}

std::string LiveChannelGroupService::bestListIconForGroup(const LiveChannelGroup& g,
                                                          const LiveStream& first) const {
  std::string best;
  int bestRank = 0;
  // Equal ranks go to the tier named first, since a later icon must rank strictly higher. A
  // backup's icon counts only where the tier has no primary.
  for (const T tier : {T::hd, T::fhd, T::fibra, T::sd, T::h265, T::uhd4k}) {
    const LiveStream* s = g.primaryFor(tier);
    if (!s) s = g.backupFor(tier);
    if (!s) continue;
    const std::string logo = support::text::trimmed(s->streamIcon);
    if (logo.empty()) continue;
    const int rank = iconRank(logo);
    // The test for an empty best lets the first icon in whatever its rank, because ranks can be
    // negative.
    if (best.empty() || rank > bestRank) {
      best = logo;
      bestRank = rank;
    }
  }
  if (!best.empty()) return best;
  std::string own = support::text::trimmed(g.representative.streamIcon);
  return own.empty() ? first.streamIcon : own;
}

// Scores an icon address, higher being better, by parts of its lower-cased text. The branches give
// a base of 1 to 3, then the word tests add or subtract. An "/extract/" address starts at 3; if it
// also holds "spania" it ends at 3 - 5 = -2, below any address with only a base score.
int LiveChannelGroupService::iconRank(std::string_view url) const {
  const QString u = toQString(url).toLower();
  const bool progold = u.contains(QLatin1String("progold"));
  int rank = 2;
  if (u.contains(QLatin1String("/extract/")) && !progold) {
    rank = 3;
  } else if (!m_logoImageHost.empty() && u.contains(toQString(m_logoImageHost).toLower())) {
    rank = 2;
  } else if (progold) {
    rank = 1;
  }
  if (u.contains(QLatin1String("antena3cnn"))) rank += 2;
  if (u.contains(QLatin1String("/extract/antena3.png"))) rank -= 4;
  if (u.contains(QLatin1String("spania"))) rank -= 5;
  return rank;
}

std::string LiveChannelGroupService::formatListDisplayName(const LiveStream& stream) const {
  if (const GroupPtr g = groupForListStream(stream)) return listDisplayNameForGroup(*g);
  return standaloneListDisplayName(stream);
}

std::string LiveChannelGroupService::listDisplayNameForGroup(const LiveChannelGroup& g) const {
  std::optional<T> tier;
  // One tier above SD, even as a backup, makes the family read " HD". A family of SD and 4K is
  // therefore listed as HD.
  if (hasAnyTier(g, {T::hd, T::fhd, T::fibra, T::uhd4k, T::h265})) {
    tier = T::hd;
  } else if (hasAnyTier(g, {T::sd})) {
    tier = T::sd;
  } else {
    const T named = detectTier(g.representative.name);
    if (named == T::sd) tier = T::sd;
    if (named != T::sd && named != T::unknown) tier = T::hd;
  }
  return g.displayName + std::string(suffixFor(tier));
}

std::string LiveChannelGroupService::standaloneListDisplayName(const LiveStream& stream) const {
  static const QRegularExpression kPlainTierWords(QStringLiteral("\\b(sd|hd|fhd|fibra)\\b"));
  const QString lower = toQString(stream.name).toLower();
  const QString n = normalizedLower(lower);
  const T tier = tierOfNormalized(n, lower);
  const std::string base = baseNameForStream(stream.name);
  // A name whose only tier word is a 4K one keeps its own base name and does not take the EPG
  // table's, which could be that of the ordinary channel.
  if (tier == T::uhd4k && !n.contains(kPlainTierWords)) return base + " 4K";
  // An excluded station also keeps its own name, so an EPG id shared with another station cannot
  // rename it.
  if (isSpecialStation(stream)) return base + std::string(suffixFor(tier));
  const std::string* shown = m_tables->displayNameFor(canonicalEpgId(stream.epgChannelId));
  return (shown ? *shown : base) + std::string(suffixFor(tier));
}

LiveQualityTier LiveChannelGroupService::tierBadgeForStream(const LiveStream& stream) {
  const T tier = detectTier(stream.name);
  // A name without a tier word counts as SD, the same reading rebuildIndex uses.
  return tier == T::unknown ? T::sd : tier;
}

}  // namespace tarvio::catalogue
