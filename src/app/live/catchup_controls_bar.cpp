/*
 * Turns the replayed programme, its controller and the controller's current player into the values
 * the bar draws. setInputs() attaches the listeners, and followPlayer() moves the player listener
 * whenever the controller changes its player. Each notification ends in changed(), after which the
 * property getters work out a fresh reading(). A drag value overrides the playback position until
 * its seek has finished, and a generation counter decides which seek may clear it.
 */
#include "live/catchup_controls_bar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QCoro/QCoroTask>

#include "playback/app_video_controller.h"
#include "playback/controllers/controller_steps.h"
#include "playback/controllers/live_player_controller.h"

namespace tarvio::live {

using namespace std::chrono_literals;

CatchupControlsBar::CatchupControlsBar(QObject* parent) : QObject(parent) {
  m_positionTick.setInterval(kPositionTick);
  connect(&m_positionTick, &QTimer::timeout, this, [this] {
    const Duration position = reading().position;
    // Emits only when the position has moved, so a paused programme does not make QML read every
    // property twice a second.
    if (position == m_shownPosition) return;
    m_shownPosition = position;
    emit changed();
  });
}

CatchupControlsBar::~CatchupControlsBar() {
  // Ends the token first, so a seek still suspended in seekAndRelease() sees that the bar is gone
  // and touches no member when it resumes.
  m_alive.end();
  detach();
}

void CatchupControlsBar::detach() {
  // The listener belongs to the controller still held here, so this must run before m_controller
  // is replaced.
  if (m_controller) m_controller->removeListener(m_listener);
  m_listener = 0;
  if (auto player = m_player.lock()) player->removeListener(m_playerListener);
  m_player.reset();
}

void CatchupControlsBar::followPlayer() {
  const std::shared_ptr<playback::AppVideoController> current =
      m_controller ? m_controller->controller() : nullptr;
  // The controller may swap its player at any time; an unchanged player keeps its listener, so
  // repeated calls do not register twice.
  if (current == m_player.lock()) return;
  if (auto player = m_player.lock()) player->removeListener(m_playerListener);
  m_player = current;
  if (current) m_playerListener = current->addListener([this] { emit changed(); });
}

void CatchupControlsBar::setInputs(std::optional<data::EpgEntry> programme,
                                   std::shared_ptr<playback::LivePlayerController> controller) {
  const bool sameProgramme = programme == m_programme;
  // Equal inputs change nothing, which leaves a running drag alone.
  if (sameProgramme && controller == m_controller) return;
  m_programme = std::move(programme);
  if (controller != m_controller) {
    detach();
    m_controller = std::move(controller);
    if (m_controller) {
      m_listener = m_controller->addListener([this] {
        followPlayer();
        emit changed();
      });
    }
  }
  // Needed here too, because a new controller may already have a player and send no notification
  // about it.
  followPlayer();
  if (!sameProgramme) {
    // Another programme: a drag of the one before means nothing here.
    m_drag.reset();
    // Makes a seek still under way for the old programme stale, so it cannot clear a drag begun on
    // the new one.
    ++m_dragGeneration;
  }
  if (m_controller) {
    if (!m_positionTick.isActive()) m_positionTick.start();
  } else {
    m_positionTick.stop();
  }
  emit changed();
}

QString CatchupControlsBar::format(Duration duration) {
  // Fractions of a second are cut off: 7,509,900 ms gives 7509 s, shown as "2:05:09", and a
  // negative duration shows as "00:00".
  const std::int64_t total = std::max<std::int64_t>(0, duration.count() / 1000);
  const std::int64_t hours = total / 3600;
  const std::int64_t minutes = (total / 60) % 60;
  const std::int64_t seconds = total % 60;
  auto two = [](std::int64_t n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
  if (hours == 0) return two(minutes) + QLatin1Char(':') + two(seconds);
  return QString::number(hours) + QLatin1Char(':') + two(minutes) + QLatin1Char(':') + two(seconds);
}

CatchupControlsBar::Duration CatchupControlsBar::programDuration(const data::EpgEntry& programme) {
  if (programme.startTimestamp >= programme.stopTimestamp) return 0ms;
  return std::chrono::seconds(programme.stopTimestamp - programme.startTimestamp);
}

CatchupControlsBar::Reading CatchupControlsBar::reading() const {
  Reading r;
  Duration playerDuration{0};
  if (m_controller) {
    r.position = m_controller->catchupDisplayPosition();
    if (const auto& player = m_controller->controller()) {
      const playback::AppVideoValue value = player->value();
      playerDuration = value.duration;
      r.playing = value.isPlaying;
    }
  }
  const Duration own = m_programme ? programDuration(*m_programme) : 0ms;
  // The programme's own length wins; the player's duration serves only when the programme is
  // missing or its times are not in order.
  r.total = own > 0ms ? own : std::max(playerDuration, 0ms);
  if (r.total > 0ms && r.position > r.total) r.position = r.total;
  // The lower bound of 1 keeps the range valid for the clamp below and the divisor above zero when
  // no total is known. A total over 2^31 ms, about 24.8 days, is capped.
  r.maximumMs = std::clamp<std::int64_t>(r.total.count(), 1, kMaxSliderMs);
  r.valueMs = std::clamp<std::int64_t>(m_drag.value_or(r.position.count()), 0, r.maximumMs);
  // Follows the slider value, so the percentage moves with a drag: 1,350,000 of 5,400,000 ms gives
  // 25.
  r.percent = r.total > 0ms ? static_cast<int>(std::lround(static_cast<double>(r.valueMs) * 100.0 /
                                                           static_cast<double>(r.maximumMs)))
                            : 0;
  return r;
}

QString CatchupControlsBar::title() const {
  if (!m_programme || m_programme->title.empty()) return QStringLiteral("Replay");
  return QString::fromStdString(m_programme->title);
}

QString CatchupControlsBar::subtitle() const {
  if (!m_programme) return {};
  QStringList parts;
  for (const std::string& part : {m_programme->timeRangeLabel(), m_programme->durationLabel()}) {
    if (!part.empty()) parts << QString::fromStdString(part);
  }
  return parts.join(QStringLiteral(" · "));
}

QString CatchupControlsBar::timeText() const {
  const Reading r = reading();
  return format(Duration(r.valueMs)) + QStringLiteral(" / ") + format(r.total) +
         QStringLiteral(" · ") + QString::number(r.percent) + QLatin1Char('%');
}

void CatchupControlsBar::togglePlayPause() {
  if (m_controller) playback::runDetached(m_controller->togglePlayPause());
}

void CatchupControlsBar::stepBack() {
  if (m_controller) playback::runDetached(m_controller->seekRelative(-kStep));
}

void CatchupControlsBar::stepForward() {
  if (m_controller) playback::runDetached(m_controller->seekRelative(kStep));
}

void CatchupControlsBar::dragTo(double valueMs) {
  m_drag = std::llround(valueMs);
  ++m_dragGeneration;
  emit changed();
}

void CatchupControlsBar::dragEnded(double valueMs) {
  // Stores the final value first, so the slider stays at the release point while the seek runs.
  dragTo(valueMs);
  playback::runDetached(seekAndRelease(*m_drag));
}

QCoro::Task<void> CatchupControlsBar::seekAndRelease(std::int64_t valueMs) {
  const support::LifeToken::Watch alive = m_alive.watch();
  // Takes a new number for this seek. If it gets 6 and another drag starts during the wait, the
  // counter becomes 7 and this seek leaves the drag value alone.
  const std::uint64_t generation = ++m_dragGeneration;
  // The local pointer keeps the controller alive across the wait even if setInputs() replaces the
  // member.
  std::shared_ptr<playback::LivePlayerController> controller = m_controller;
  if (controller) {
    try {
      // A failed seek is swallowed and releases the drag like a finished one, so the slider
      // returns to the real position.
      co_await controller->seekTo(Duration(valueMs));
    } catch (...) {
    }
  }
  // A newer drag (or programme) owns the value now.
  if (!alive.alive() || generation != m_dragGeneration) co_return;
  m_drag.reset();
  emit changed();
}

}  // namespace tarvio::live
