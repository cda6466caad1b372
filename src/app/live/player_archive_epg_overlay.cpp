/*
 * Turns a channel's guide listings into the rows of a player side list and handles its keys,
 * clicks and focus. Construction and each real change of inputs run derive(), which rebuilds the
 * timeline, the current index, the row kinds and the row model together from one clock reading.
 * Input handlers then work on indices into that timeline, and row kinds keep the value of the last
 * derive(). Replay and closing leave through the callbacks in the options. Focus is moved by
 * signals, after waiting frames where the rows have just changed.
 */
#include "live/player_archive_epg_overlay.h"

#include <algorithm>
#include <utility>

#include "data/errors/user_facing_error.h"
#include "live/live_frames.h"
#include "live/player_epg_timeline_sheet.h"
#include "ui/keys/fire_tv_keys.h"
#include "ui/keys/tv_key.h"

namespace tarvio::live {

namespace {

// A missing programme counts as a start of its own.
std::optional<std::int64_t> startOf(const std::optional<data::EpgEntry>& entry) {
  if (!entry) return std::nullopt;
  return entry->startTimestamp;
}

// Any kind that is neither past nor live ends up as Future, so the function has a result on every
// path.
PlayerArchiveEpgOverlay::Kind kindOf(PlayerEpgRowKind kind) {
  switch (kind) {
    case PlayerEpgRowKind::past:
      return PlayerArchiveEpgOverlay::Past;
    case PlayerEpgRowKind::live:
      return PlayerArchiveEpgOverlay::Live;
    case PlayerEpgRowKind::future:
      break;
  }
  return PlayerArchiveEpgOverlay::Future;
}

}  // namespace

// The listings come last, so a difference in a cheaper field ends the comparison before the rows
// are walked.
bool PlayerArchiveEpgOverlay::Inputs::operator==(const Inputs& other) const {
  return channel == other.channel && archiveStream == other.archiveStream &&
         nowProgramme == other.nowProgramme && nextProgramme == other.nextProgramme &&
         channelHasArchive == other.channelHasArchive && loading == other.loading &&
         error == other.error && listings == other.listings;
}

PlayerArchiveEpgOverlay::PlayerArchiveEpgOverlay(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
  // The clock must be in place before derive(), which calls it without a check.
  if (!m_options.nowSecs) m_options.nowSecs = [] { return data::epgNowSeconds(); };
  m_inputs = std::move(m_options.inputs);
  derive();
  // The inner max keeps the upper bound at 0 for an empty timeline, because std::clamp needs low
  // <= high; the index is then 0.
  m_focusedIndex = std::clamp(m_currentIndex, 0, std::max(0, int(m_timeline.size()) - 1));
  // The rows exist after the first frame; the list has its height after the second.
  afterFrame([this] { afterFrame([this] { focusCurrentProgram(); }); });
}

// Frame waits capture `this` and carry m_life's watch, so the lifetime is ended here before the
// members go.
PlayerArchiveEpgOverlay::~PlayerArchiveEpgOverlay() { m_life.end(); }

void PlayerArchiveEpgOverlay::afterFrame(std::function<void()> action) {
  afterFrameWhileAlive(m_options.afterFrame, m_life.watch(), std::move(action));
}

// Decides whether new inputs move the focus back to the current programme or leave the viewer's
// row alone. A finished load, more listings or a different start of the current programme move it;
// a change of title alone does not.
void PlayerArchiveEpgOverlay::setInputs(Inputs inputs) {
  if (inputs == m_inputs) return;
  // These three comparisons need the old inputs, so they come before the move below.
  const bool loadEnded = m_inputs.loading && !inputs.loading;
  const bool grew = inputs.listings.size() > m_inputs.listings.size();
  const bool otherNow = startOf(inputs.nowProgramme) != startOf(m_inputs.nowProgramme);
  m_inputs = std::move(inputs);
  derive();
  if (loadEnded || grew || otherNow) {
    m_focusedIndex = std::clamp(m_currentIndex, 0, std::max(0, int(m_timeline.size()) - 1));
    emit focusedIndexChanged();
    // One frame lets the view take in the new rows before focus is asked for.
    afterFrame([this] { focusCurrentProgram(); });
  } else if (m_focusedIndex >= int(m_timeline.size())) {
    // The list shrank under the focus: with row 30 focused and 20 rows left, focus goes to row 19.
    m_focusedIndex = std::max(0, int(m_timeline.size()) - 1);
    emit focusedIndexChanged();
  }
}

// The order matters: the kinds need the timeline and the clock, and trailingFor() reads the
// timeline, the kinds and the current index, so the rows are built last.
void PlayerArchiveEpgOverlay::derive() {
  m_nowSecs = m_options.nowSecs();
  m_timeline = buildPlayerEpgTimelineList(m_inputs.listings, m_inputs.nowProgramme);
  m_currentIndex = playerEpgTimelineFocusIndex(m_timeline, m_inputs.nowProgramme, m_nowSecs);
  m_kinds.clear();
  m_kinds.reserve(m_timeline.size());
  for (const data::EpgEntry& e : m_timeline) {
    m_kinds.push_back(playerEpgRowKind(e, m_inputs.nowProgramme, m_nowSecs));
  }
  std::vector<PlayerArchiveEpgRow> rows;
  rows.reserve(m_timeline.size());
  for (std::size_t i = 0; i < m_timeline.size(); ++i) {
    const data::EpgEntry& e = m_timeline[i];
    std::string time = e.timeRangeDisplay();
    // An entry without a displayable range shows its start time alone.
    if (time.empty()) time = e.startTimeOnly();
    rows.push_back(
        {.time = QString::fromStdString(time),
         .title = e.title.empty() ? QStringLiteral("\u2014") : QString::fromStdString(e.title),
         .subtitle = QString::fromStdString(e.durationLabel()),
         .kind = kindOf(m_kinds[i]),
         .trailing = trailingFor(static_cast<int>(i))});
  }
  m_rows.setRows(std::move(rows));
  emit changed();
}

void PlayerArchiveEpgOverlay::focusCurrentProgram() {
  // Without rows the clamp below would have an upper bound of -1, which std::clamp does not allow.
  if (m_timeline.empty()) return;
  m_focusedIndex = std::clamp(m_currentIndex, 0, int(m_timeline.size()) - 1);
  emit focusedIndexChanged();
  emit focusRequested(true);
}

QString PlayerArchiveEpgOverlay::title() const {
  return QString::fromStdString(m_inputs.channel.name);
}

QString PlayerArchiveEpgOverlay::hint() const {
  if (!archiveEnabled()) return QStringLiteral("EPG · ↑ trecut · ↓ urmează");
  return QStringLiteral("EPG · ↑ arhivă · ↓ urmează · OK replay · %1 zile").arg(archiveDays());
}

// Loading hides an error, and an error hides the empty notice. The text is empty both while
// loading and when there are rows to show.
QString PlayerArchiveEpgOverlay::bodyText() const {
  if (m_inputs.loading) return {};
  if (m_inputs.error) return QString::fromStdString(data::UserFacingError::message(m_inputs.error));
  if (m_timeline.empty()) return QString::fromUtf8(kEmpty);
  return {};
}

// One flag from any of the three sources is enough for the hint and the badges; canReplay() asks
// for more.
bool PlayerArchiveEpgOverlay::archiveEnabled() const {
  return m_inputs.channelHasArchive || m_inputs.archiveStream.tvArchive ||
         m_inputs.channel.tvArchive;
}

int PlayerArchiveEpgOverlay::archiveDays() const {
  const std::int64_t days = m_inputs.archiveStream.tvArchiveDuration;
  // A duration of 0 or less falls back to the default, while 7 stays 7.
  return days < 1 ? kDefaultArchiveDays : static_cast<int>(days);
}

PlayerEpgRowKind PlayerArchiveEpgOverlay::kindAt(int index) const {
  if (index < 0 || index >= static_cast<int>(m_kinds.size())) return PlayerEpgRowKind::future;
  return m_kinds[static_cast<std::size_t>(index)];
}

// A row that is not live also counts as past when it lies before the current one: with current
// index 5, row 3 is past even if its kind says future. Callers check the index range first.
bool PlayerArchiveEpgOverlay::isPastEntry(int index) const {
  const PlayerEpgRowKind kind = kindAt(index);
  return kind == PlayerEpgRowKind::past ||
         (kind != PlayerEpgRowKind::live && index < m_currentIndex);
}

bool PlayerArchiveEpgOverlay::canReplay(int index) const {
  if (index < 0 || index >= static_cast<int>(m_timeline.size())) return false;
  // The stream to be replayed must carry the archive flag itself, not just the channel. The clock
  // is read again here because m_nowSecs may have aged since derive().
  return m_options.onReplay && archiveEnabled() && isPastEntry(index) &&
         m_inputs.archiveStream.tvArchive &&
         m_timeline[static_cast<std::size_t>(index)].canReplayOn(m_inputs.archiveStream,
                                                                 m_options.nowSecs());
}

bool PlayerArchiveEpgOverlay::showsArchiveBadge(int index) const {
  if (index < 0 || index >= static_cast<int>(m_timeline.size())) return false;
  const bool live = kindAt(index) == PlayerEpgRowKind::live;
  // Wider than canReplay(): an entry's own archive flag is enough unless it is live, so a badge
  // does not promise that OK starts a replay.
  return (m_timeline[static_cast<std::size_t>(index)].hasArchive && !live) ||
         (archiveEnabled() && isPastEntry(index));
}

PlayerArchiveEpgOverlay::Trailing PlayerArchiveEpgOverlay::trailingFor(int index) const {
  if (index < 0 || index >= static_cast<int>(m_timeline.size())) return NoTrailing;
  const data::EpgEntry& e = m_timeline[static_cast<std::size_t>(index)];
  const PlayerEpgRowKind kind = kindAt(index);
  // A row gets one mark, in the order now, next, archive.
  if (kind == PlayerEpgRowKind::live) return NowChip;
  const std::optional<data::EpgEntry>& next = m_inputs.nextProgramme;
  // The next programme is matched by timestamp, or by start and title together when the timestamps
  // differ.
  if (kind == PlayerEpgRowKind::future && next &&
      (e.startTimestamp == next->startTimestamp ||
       (e.start == next->start && e.title == next->title))) {
    return NextChip;
  }
  return showsArchiveBadge(index) ? ArchiveBadge : NoTrailing;
}

bool PlayerArchiveEpgOverlay::key(int qtKey, int modifiers, bool repeat) {
  const auto key = ui::tvKeyOf(qtKey, Qt::KeyboardModifiers(modifiers));
  if (!key) return false;
  if (ui::FireTvKeys::isBack(*key) || *key == ui::TvKey::escape || *key == ui::TvKey::arrowRight) {
    close();
    return true;
  }
  switch (*key) {
    case ui::TvKey::arrowLeft:
      // Left is consumed without effect, so it does not travel on from the list.
      return true;
    case ui::TvKey::arrowUp:
      // Up and down accept repeats, so a held key keeps moving, and they are consumed at the ends
      // too.
      moveFocus(-1);
      return true;
    case ui::TvKey::arrowDown:
      moveFocus(1);
      return true;
    default:
      break;
  }
  // A held OK acts once; its repeats are reported as unhandled.
  if (ui::FireTvKeys::isOkSelect(*key) && !repeat) {
    activateFocused();
    return true;
  }
  return false;
}

void PlayerArchiveEpgOverlay::moveFocus(int delta) {
  // For an empty timeline this is -1, and both guards below then return.
  const int last = static_cast<int>(m_timeline.size()) - 1;
  if (delta < 0 && m_focusedIndex < 1) return;
  if (delta > 0 && m_focusedIndex >= last) return;
  m_focusedIndex += delta;
  emit focusedIndexChanged();
  emit focusRequested(true);
}

// The view reports focus it already has, so no focusRequested is sent back; the equality test also
// ends the echo of moveFocus().
void PlayerArchiveEpgOverlay::rowFocused(int index) {
  if (index == m_focusedIndex || index < 0 || index >= static_cast<int>(m_timeline.size())) return;
  m_focusedIndex = index;
  emit focusedIndexChanged();
}

void PlayerArchiveEpgOverlay::activateFocused() {
  if (m_timeline.empty()) return;
  const int index = std::clamp(m_focusedIndex, 0, int(m_timeline.size()) - 1);
  // OK on the live row returns to the picture by closing, and a future row does nothing.
  switch (kindAt(index)) {
    case PlayerEpgRowKind::live:
      close();
      return;
    case PlayerEpgRowKind::future:
      return;
    case PlayerEpgRowKind::past:
      break;
  }
  if (canReplay(index)) m_options.onReplay(m_timeline[static_cast<std::size_t>(index)]);
}

void PlayerArchiveEpgOverlay::press(int index) {
  if (index < 0 || index >= static_cast<int>(m_timeline.size())) return;
  // The focus index follows the pointer before the action, so keys continue from the pressed row.
  rowFocused(index);
  if (canReplay(index)) {
    m_options.onReplay(m_timeline[static_cast<std::size_t>(index)]);
  } else if (kindAt(index) == PlayerEpgRowKind::live) {
    close();
  }
}

void PlayerArchiveEpgOverlay::close() {
  if (m_options.onClose) m_options.onClose();
}

double PlayerArchiveEpgOverlay::scrollTarget(int index, double viewportHeight, double maxOffset) {
  // The same centring rule and row height as the guide timeline sheet.
  static_assert(kRowHeight == PlayerEpgTimelineSheet::kRowHeight);
  return PlayerEpgTimelineSheet::scrollTarget(index, viewportHeight, maxOffset);
}

}  // namespace tarvio::live
