/*
 * Drives the guide timeline sheet: it turns a channel's listings into rows for QML, keeps the
 * focused row and answers keys and presses. The guide passed in is shown at once; a full guide,
 * when a loader is given, is fetched in the background and merged in. Each change of the listings
 * or of the programme on air must be followed by rebuild(), which derives the timeline, the
 * current index and the rows together. Activating a row closes the sheet for a live programme,
 * hands a replayable past one to the replay callback and does nothing for a future one.
 */
#include "live/player_epg_timeline_sheet.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <QCoro/QCoroTask>

#include "data/errors/user_facing_error.h"
#include "live/live_sheet_opening.h"
#include "live/player_epg_list_rules.h"
#include "playback/controllers/controller_steps.h"
#include "ui/keys/fire_tv_keys.h"
#include "ui/keys/tv_key.h"

namespace tarvio::live {

namespace {

const QUrl kSheet(QStringLiteral("qrc:/Tarvio/Live/PlayerEpgTimelineSheet.qml"));

// No programme and a programme without a timestamp both read as 0, so a change between the two
// does not move the focus in rebuild().
std::int64_t startOf(const std::optional<data::EpgEntry>& entry) {
  return entry ? entry->startTimestamp : 0;
}

}  // namespace

PlayerEpgTimelineSheet::PlayerEpgTimelineSheet(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
  // Must come before anything else here: the other methods call the clock without checking that it
  // is set.
  if (!m_options.nowSecs) m_options.nowSecs = [] { return data::epgNowSeconds(); };
  const std::int64_t now = m_options.nowSecs();
  for (const auto& e : m_options.listings) m_listings.push_back(e.withResolvedStartEnd());
  m_now = resolveTimelineNowPlaying(m_listings, m_options.nowPlaying, now);
  // Needs m_now from the line above, since the next programme is looked for after the one on air.
  m_next = resolveTimelineNextPlaying(m_listings, m_options.nextPlaying, m_now, now);
  rebuild();
  if (m_options.fullLoader) playback::runDetached(loadFull());
}

// Tells a loadFull() still waiting that the sheet is gone; its watch lives in the coroutine and
// can be asked after the members are destroyed.
PlayerEpgTimelineSheet::~PlayerEpgTimelineSheet() { m_life.end(); }

// The watch is taken before the wait, and no member is touched after it until the watch has been
// asked.
QCoro::Task<void> PlayerEpgTimelineSheet::loadFull() {
  const auto alive = m_life.watch();
  m_loading = true;
  emit changed();
  // A named copy: the sheet may close during the wait.
  const FullGuideLoader loader = m_options.fullLoader;
  FullGuideLoad load = co_await loadFullGuide(loader);
  // A result after the sheet closed is dropped.
  if (!alive.alive()) co_return;
  m_loading = false;
  if (load.failure) {
    // The message is set only when there is nothing to show; otherwise the guide already on screen
    // stays. The rebuild below still runs, so QML learns that loading has ended.
    if (m_listings.empty())
      m_error = QString::fromStdString(data::UserFacingError::message(load.failure));
    rebuild();
    co_return;
  }
  // An empty answer without a failure keeps the listings, and if there are none bodyText() falls
  // back to the empty text.
  if (!load.entries.empty()) {
    const std::int64_t now = m_options.nowSecs();
    m_listings = mergeEpgTimelineListings(load.entries, m_listings);
    m_now = resolveTimelineNowPlaying(m_listings, m_now ? m_now : m_options.nowPlaying, now);
    m_next =
        resolveTimelineNextPlaying(m_listings, m_next ? m_next : m_options.nextPlaying, m_now, now);
  }
  m_error.clear();
  rebuild();
}

// The timeline and the current index must be set before the loop, because markOf() reads both for
// each row. The rows are replaced and changed() is emitted before the focus signals, so QML is
// asked to focus a row that is already there.
void PlayerEpgTimelineSheet::rebuild() {
  const std::int64_t now = m_options.nowSecs();
  m_timeline = buildPlayerEpgTimelineList(m_listings, m_now);
  m_currentIndex = playerEpgTimelineFocusIndex(m_timeline, m_now, now);
  std::vector<PlayerEpgTimelineRow> rows;
  rows.reserve(m_timeline.size());
  for (std::size_t i = 0; i < m_timeline.size(); ++i) {
    const data::EpgEntry& e = m_timeline[i];
    const PlayerEpgRowKind kind = playerEpgRowKind(e, m_now, now);
    std::string time = e.timeRangeDisplay();
    if (time.empty()) time = e.startTimeOnly();
    rows.push_back(
        {.time = QString::fromStdString(time),
         .title = e.title.empty() ? QStringLiteral("\u2014") : QString::fromStdString(e.title),
         .live = kind == PlayerEpgRowKind::live,
         .future = kind == PlayerEpgRowKind::future,
         .mark = markOf(static_cast<int>(i))});
  }
  m_rows.setRows(std::move(rows));
  // A longer guide or another programme on air: the focus goes back to the one on air.
  const bool refocus = m_listings.size() != m_shownListings || startOf(m_now) != m_shownNowStart;
  m_shownListings = m_listings.size();
  m_shownNowStart = startOf(m_now);
  emit changed();
  if (refocus) {
    // The inner max keeps the upper bound at 0 for an empty timeline; a bound of -1 would be below
    // the lower one, which std::clamp does not allow.
    m_focusedIndex = std::clamp(m_currentIndex, 0, std::max(0, int(m_timeline.size()) - 1));
    emit focusedIndexChanged();
    emit focusRequested();
  }
}

QString PlayerEpgTimelineSheet::title() const {
  return QString::fromStdString(m_options.stream.name);
}

QString PlayerEpgTimelineSheet::hint() const {
  return QString::fromUtf8(archiveEnabled() ? kHintArchive : kHint);
}

// The order sets the priority: loading hides an old error, and an error hides the empty text. An
// empty result means there is no message to show.
QString PlayerEpgTimelineSheet::bodyText() const {
  if (loading()) return {};
  if (!m_error.isEmpty()) return m_error;
  if (m_timeline.empty()) return QString::fromUtf8(kEmpty);
  return {};
}

bool PlayerEpgTimelineSheet::archiveEnabled() const {
  return m_options.catchupStream.tvArchive || m_options.stream.tvArchive;
}

// Prefers the catch-up stream, then the watched one. With no archive on either it still returns
// the catch-up stream, so callers must check tvArchive, as canReplay() does.
data::LiveStream PlayerEpgTimelineSheet::replayStream() const {
  if (m_options.catchupStream.tvArchive) return m_options.catchupStream;
  if (m_options.stream.tvArchive) return m_options.stream;
  return m_options.catchupStream;
}

// The index must be in range; canReplay() and markOf() check it first. Position counts as well as
// time: with the current row at 3, row 1 is past even if its own times make it look future, unless
// it is live.
bool PlayerEpgTimelineSheet::isPastEntry(int index) const {
  const auto kind =
      playerEpgRowKind(m_timeline[static_cast<std::size_t>(index)], m_now, m_options.nowSecs());
  return kind == PlayerEpgRowKind::past ||
         (kind != PlayerEpgRowKind::live && index < m_currentIndex);
}

bool PlayerEpgTimelineSheet::canReplay(int index) const {
  if (index < 0 || index >= static_cast<int>(m_timeline.size())) return false;
  const data::LiveStream stream = replayStream();
  return archiveEnabled() && isPastEntry(index) && stream.tvArchive &&
         m_timeline[static_cast<std::size_t>(index)].canReplayOn(stream, m_options.nowSecs());
}

// The first match wins, so a row carries a single mark. ReplayMark is tested before ArchiveMark,
// which leaves the latter for rows that have an archive or lie in the past of an archived channel
// but cannot be replayed now.
PlayerEpgTimelineSheet::Mark PlayerEpgTimelineSheet::markOf(int index) const {
  if (index < 0 || index >= static_cast<int>(m_timeline.size())) return NoMark;
  const data::EpgEntry& e = m_timeline[static_cast<std::size_t>(index)];
  const auto kind = playerEpgRowKind(e, m_now, m_options.nowSecs());
  if (kind == PlayerEpgRowKind::future && m_next &&
      (timelineMatchTs(e, *m_next) || (e.start == m_next->start && e.title == m_next->title))) {
    return NextMark;
  }
  if (kind == PlayerEpgRowKind::live) return NowMark;
  if (canReplay(index)) return ReplayMark;
  if ((e.hasArchive && kind != PlayerEpgRowKind::live) ||
      (archiveEnabled() && isPastEntry(index))) {
    return ArchiveMark;
  }
  return NoMark;
}

// Returns true when the key is used up. Left is used up without effect, and the up and down arrows
// are too, even at the ends of the list where the focus stays.
bool PlayerEpgTimelineSheet::key(int qtKey, int modifiers, bool repeat) {
  const auto key = ui::tvKeyOf(qtKey, Qt::KeyboardModifiers(modifiers));
  if (!key) return false;
  if (ui::FireTvKeys::isBack(*key)) {
    close();
    return true;
  }
  switch (*key) {
    case ui::TvKey::arrowLeft:
      return true;
    case ui::TvKey::arrowUp:
      moveFocus(-1);
      return true;
    case ui::TvKey::arrowDown:
      moveFocus(1);
      return true;
    case ui::TvKey::select:
    case ui::TvKey::enter:
    case ui::TvKey::numpadEnter:
      // Holding the key must not activate the row over and over; arrows, by contrast, do repeat.
      if (repeat) return false;
      activate(m_focusedIndex);
      return true;
    default:
      return false;
  }
}

// With 3 rows the index stays within 0 to 2. For an empty timeline last is -1, so a step down is
// refused as well.
void PlayerEpgTimelineSheet::moveFocus(int delta) {
  const int last = static_cast<int>(m_timeline.size()) - 1;
  if (delta < 0 && m_focusedIndex < 1) return;
  if (delta > 0 && m_focusedIndex >= last) return;
  m_focusedIndex += delta;
  emit focusedIndexChanged();
  emit focusRequested();
}

// Takes over a focus the view reports, so unlike moveFocus() it does not emit focusRequested().
// Reporting the row already focused changes nothing.
void PlayerEpgTimelineSheet::rowFocused(int index) {
  if (index == m_focusedIndex || index < 0 || index >= static_cast<int>(m_timeline.size())) return;
  m_focusedIndex = index;
  emit focusedIndexChanged();
}

// The kind is worked out afresh from the clock, so a row drawn as future can have become live by
// the time it is pressed. Starting a replay does not close the sheet from here.
void PlayerEpgTimelineSheet::activate(int index) {
  if (m_timeline.empty() || index < 0 || index >= static_cast<int>(m_timeline.size())) return;
  const auto kind =
      playerEpgRowKind(m_timeline[static_cast<std::size_t>(index)], m_now, m_options.nowSecs());
  if (kind == PlayerEpgRowKind::future) return;
  if (kind == PlayerEpgRowKind::live) {
    close();
    return;
  }
  if (canReplay(index) && m_options.onReplay) {
    m_options.onReplay(m_timeline[static_cast<std::size_t>(index)]);
  }
}

// Moves the focus first, so the pressed row is the focused one when its action runs. Both steps
// ignore an index outside the timeline.
void PlayerEpgTimelineSheet::press(int index) {
  rowFocused(index);
  activate(index);
}

void PlayerEpgTimelineSheet::close() {
  if (m_onClose) m_onClose();
}

// Centres the row in the viewport. With rows 50 high and a viewport of 250, row 4 gives 200 - 100
// = 100, and row 1 gives -50, which becomes 0. The inner max covers content shorter than the
// viewport, where a negative maxOffset would put the clamp's bounds in the wrong order.
double PlayerEpgTimelineSheet::scrollTarget(int index, double viewportHeight, double maxOffset) {
  const double target = index * double(kRowHeight) - (viewportHeight - kRowHeight) / 2;
  return std::clamp(target, 0.0, std::max(0.0, maxOffset));
}

ui::TvSheetHandle showPlayerEpgTimelineSheet(ui::TvSheetHost& host,
                                             PlayerEpgTimelineSheet::Options options,
                                             std::function<void()> closed) {
  return openLiveSheet(host, kSheet, new PlayerEpgTimelineSheet(std::move(options)),
                       std::move(closed));
}

}  // namespace tarvio::live
