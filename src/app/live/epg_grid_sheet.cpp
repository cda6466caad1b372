/*
 * Turns a channel's programme list into the flat lines a list view draws: a day label, then that
 * day's programmes. The constructor and show() both store their input and call rebuild(), which
 * sorts, groups by day, fills m_rows and m_lineEntries in step and then may request a scroll.
 * takeScrollOffset() works out the position for such a request from m_days. Line indexes passed to
 * press() and programmeLineFrom() count the day lines too, so both line lists must keep the same
 * length and order.
 */
#include "live/epg_grid_sheet.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QDate>
#include <QDateTime>

#include "data/errors/user_facing_error.h"
#include "live/live_sheet_opening.h"
#include "live/player_epg_list_rules.h"

namespace tarvio::live {

namespace {

const QUrl kSheet(QStringLiteral("qrc:/Tarvio/Live/EpgGridSheet.qml"));

// Fixed tables: the labels read the same whatever the interface language.
constexpr std::array<const char*, 7> kWeekdays{"Lun", "Mar", "Mie", "Joi", "Vin", "Sâm", "Dum"};
constexpr std::array<const char*, 12> kMonths{"ian", "feb", "mar", "apr", "mai", "iun",
                                              "iul", "aug", "sep", "oct", "nov", "dec"};

// The day is the text before the first space: "2025-03-03 18:30:00" gives "2025-03-03". Without a
// space, find() returns npos and the whole text is the key.
std::string dayKeyOf(const data::EpgEntry& e) { return e.start.substr(0, e.start.find(' ')); }

QString fromStd(const std::string& text) { return QString::fromStdString(text); }

// Empty fields add no separator: a genre "Drama" and a year "2019" alone give "Drama · 2019".
QString detailLine(const data::EpgEntry& e) {
  QStringList parts;
  if (!e.genre.empty()) parts << fromStd(e.genre);
  if (!e.year.empty()) parts << fromStd(e.year);
  if (!e.rating.empty()) parts << QStringLiteral("★ ") + fromStd(e.rating);
  if (!e.director.empty()) parts << fromStd(e.director);
  if (!e.actors.empty()) parts << fromStd(e.actors);
  return parts.join(QStringLiteral(" · "));
}

}  // namespace

EpgGridSheet::EpgGridSheet(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
  // Must come before rebuild(), which calls nowSecs without a check; an empty std::function would
  // throw there.
  if (!m_options.nowSecs) m_options.nowSecs = [] { return data::epgNowSeconds(); };
  m_listings = m_options.listings;
  m_isLoading = m_options.isLoading;
  if (m_options.error) {
    m_error = fromStd(data::UserFacingError::message(m_options.error));
  }
  // Signals raised here come before anyone can connect. A view made later learns of the first jump
  // from scrollRequest, which is already 1 if the list could be shown.
  rebuild();
}

EpgGridSheet::~EpgGridSheet() = default;

QUrl EpgGridSheet::source() { return kSheet; }

void EpgGridSheet::show(std::vector<data::EpgEntry> listings, bool isLoading, bool isRefreshing,
                        std::exception_ptr error) {
  m_listings = std::move(listings);
  m_isLoading = isLoading;
  m_isRefreshing = isRefreshing;
  // A null error clears the earlier message, so the list can take its place again.
  m_error = error ? fromStd(data::UserFacingError::message(error)) : QString();
  rebuild();
}

std::vector<data::EpgEntry> EpgGridSheet::sortedListings(
    const std::vector<data::EpgEntry>& listings) {
  std::vector<data::EpgEntry> sorted = listings;
  // The title settles equal starts, and the stable sort keeps full duplicates in their incoming
  // order.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    if (a.startTimestamp != b.startTimestamp) return a.startTimestamp < b.startTimestamp;
    return a.title < b.title;
  });
  return sorted;
}

std::vector<EpgGridSheet::Day> EpgGridSheet::groupByDay(const std::vector<data::EpgEntry>& sorted,
                                                        const std::string& todayKey) {
  std::vector<Day> days;
  for (const data::EpgEntry& e : sorted) {
    const std::string key = dayKeyOf(e);
    auto day = std::find_if(days.begin(), days.end(), [&](const Day& d) { return d.first == key; });
    if (day == days.end()) {
      days.push_back({key, {}});
      // push_back may move the elements and invalidate `day`, so it is taken again.
      day = days.end() - 1;
    }
    day->second.push_back(e);
  }
  // Past days, today, later days; the text order within each part is the date order.
  const auto part = [&](const std::string& key) {
    // With today "2025-03-03", "2025-03-02" falls in part 0 and "2025-03-04" in part 2. An empty
    // key compares below every date, so undated programmes come first.
    return key < todayKey ? 0 : key == todayKey ? 1 : 2;
  };
  std::sort(days.begin(), days.end(), [&](const Day& a, const Day& b) {
    const int pa = part(a.first);
    const int pb = part(b.first);
    return pa != pb ? pa < pb : a.first < b.first;
  });
  for (Day& d : days) {
    // Stable, so programmes with the same start keep the title order of the sorted input.
    std::stable_sort(d.second.begin(), d.second.end(), [](const auto& a, const auto& b) {
      return a.startTimestamp < b.startTimestamp;
    });
  }
  return days;
}

QString EpgGridSheet::dayLabel(const std::string& key) {
  const QDate date = QDate::fromString(fromStd(key), Qt::ISODate);
  if (!date.isValid()) return fromStd(key);
  // Qt counts weekdays from 1 (Monday) and months from 1, hence the -1: 2025-03-03 takes weekday 0
  // and month 2, "Lun, 3 mar".
  return QStringLiteral("%1, %2 %3")
      .arg(QString::fromUtf8(kWeekdays[static_cast<std::size_t>(date.dayOfWeek() - 1)]))
      .arg(date.day())
      .arg(QString::fromUtf8(kMonths[static_cast<std::size_t>(date.month() - 1)]));
}

// Adds up line heights until the target, so the result holds only while the view draws lines at
// these two heights. For the second programme of the first day: 36 + 88 - 88 = 36.
double EpgGridSheet::estimateScrollOffset(const std::vector<Day>& days,
                                          const data::EpgEntry& target) {
  double offset = 0;
  for (const Day& day : days) {
    offset += kDayLineHeight;
    for (const data::EpgEntry& e : day.second) {
      // Matched by value because the target is a copy; of two entries with the same start and
      // title the first one wins.
      if (e.startTimestamp == target.startTimestamp && e.title == target.title) {
        // The first programme of the list would give 36 - 88 = -52, which is raised to 0.
        return std::max(0.0, offset - kRowHeight);
      }
      offset += kRowHeight;
    }
  }
  return 0;
}

std::string EpgGridSheet::todayKey(std::int64_t nowSecs) {
  // Local date, in the same form as the keys from dayKeyOf(), because groupByDay() compares the
  // two as text.
  return QDateTime::fromSecsSinceEpoch(nowSecs)
      .date()
      .toString(QStringLiteral("yyyy-MM-dd"))
      .toStdString();
}

void EpgGridSheet::rebuild() {
  // One clock reading serves the whole pass, so the day order and the live and past marks agree
  // with each other.
  const std::int64_t now = m_options.nowSecs();
  const data::LiveStream& archive = m_options.catchupStream;
  m_days = groupByDay(sortedListings(m_listings), todayKey(now));
  std::vector<EpgGridRow> rows;
  m_lineEntries.clear();
  for (const Day& day : m_days) {
    EpgGridRow dayLine;
    dayLine.dayLine = true;
    dayLine.time = dayLabel(day.first);
    rows.push_back(std::move(dayLine));
    // An empty slot for the day line keeps m_lineEntries[i] and row i the same line.
    m_lineEntries.emplace_back();
    for (const data::EpgEntry& e : day.second) {
      // Either the clock or the entry's own flag makes it live, and live wins below: such a row is
      // neither replayable nor dimmed.
      const bool live = e.isLiveNow(now) || e.isNowPlaying;
      const bool replayable = m_options.onReplayProgram && e.canReplayOn(archive, now);
      rows.push_back(
          {.time = fromStd(e.startTimeOnly()),
           .title = e.title.empty() ? QStringLiteral("\u2014") : fromStd(e.title),
           .duration = fromStd(e.durationLabel()),
           .description = fromStd(e.description),
           .details = detailLine(e),
           .live = live,
           .replayable = !live && replayable,
           .dimReplay = !live && !replayable && archive.tvArchive && e.isPastProgram(now)});
      m_lineEntries.emplace_back(e);
    }
  }
  // m_lineEntries and m_days are complete before the rows go out, and the scroll request comes
  // last, so a handler that calls back in finds the new list.
  m_rows.setRows(std::move(rows));
  emit changed();
  requestScroll();
}

void EpgGridSheet::requestScroll() {
  if (m_isLoading || !m_error.isEmpty() || m_listings.empty()) return;
  // The same count does not jump again, which leaves the user's position alone on a refresh: 40
  // then 40 programmes raise one request, 40 then 120 raise two.
  if (m_listings.size() == m_scrolledFor) return;
  m_scrolledFor = m_listings.size();
  ++m_scrollRequest;
  emit scrollRequested();
}

double EpgGridSheet::takeScrollOffset() {
  const std::vector<data::EpgEntry> sorted = sortedListings(m_listings);
  if (sorted.empty()) return 0;
  // The index belongs to this sorted copy, not to m_listings, which keeps its incoming order.
  const int index = playerEpgTimelineFocusIndex(sorted, std::nullopt, m_options.nowSecs());
  return estimateScrollOffset(m_days, sorted[static_cast<std::size_t>(index)]);
}

QString EpgGridSheet::title() const {
  return QStringLiteral("EPG — %1").arg(fromStd(m_options.stream.name));
}

QString EpgGridSheet::countText() const {
  return QStringLiteral("%1 emisiuni").arg(m_listings.size());
}

QString EpgGridSheet::replayText() const {
  const data::LiveStream& archive = m_options.catchupStream;
  if (!archive.tvArchive) return {};
  // A duration below 1 counts as 7 days: 0 reads "7 zile", 3 reads "3 zile".
  const std::int64_t days = archive.tvArchiveDuration < 1 ? 7 : archive.tvArchiveDuration;
  return QStringLiteral("Replay disponibil %1 zile").arg(days);
}

QString EpgGridSheet::bodyText() const {
  // The order matters: loading hides an earlier error, and an error hides the empty text.
  if (m_isLoading) return {};
  if (!m_error.isEmpty()) return m_error;
  if (m_listings.empty()) return QString::fromUtf8(kEmpty);
  return {};
}

std::optional<data::EpgEntry> EpgGridSheet::programmeAt(int index) const {
  if (index < 0 || index >= static_cast<int>(m_lineEntries.size())) return std::nullopt;
  return m_lineEntries[static_cast<std::size_t>(index)];
}

int EpgGridSheet::programmeLineFrom(int index, int delta) const {
  const int step = delta < 0 ? -1 : 1;
  for (int i = index + step; i >= 0 && i < static_cast<int>(m_lineEntries.size()); i += step) {
    if (m_lineEntries[static_cast<std::size_t>(i)]) return i;
  }
  return -1;
}

void EpgGridSheet::press(int index) {
  const std::optional<data::EpgEntry> programme = programmeAt(index);
  // A programme found proves the index is in range for the rows as well, and a replayable row
  // implies that onReplayProgram is set.
  if (!programme || !m_rows.rows()[static_cast<std::size_t>(index)].replayable) return;
  // The callback may close the sheet: it runs on copies.
  const Replay replay = m_options.onReplayProgram;
  replay(*programme);
}

void EpgGridSheet::close() {
  // Nothing happens until setOnClose() has supplied a callback.
  if (m_onClose) m_onClose();
}

ui::TvSheetHandle showEpgGridSheet(ui::TvSheetHost& host, EpgGridSheet::Options options,
                                   std::function<void()> closed) {
  return openLiveSheet(host, kSheet, new EpgGridSheet(std::move(options)), std::move(closed));
}

}  // namespace tarvio::live
