/*
 * Presents a radio player and a visualizer controller to QML as finished texts and flags, and
 * passes button actions back to them. The getters read the sources on each call, and a change in
 * either source is relayed as the one changed signal, so bindings re-read everything. Either
 * source may be null, which gives empty texts, false, 0 or no action.
 */
#include "radio/radio_player_bar_view_model.h"

#include "radio/radio_providers.h"

namespace tarvio::radio {

RadioPlayerBarViewModel::RadioPlayerBarViewModel(QObject* parent) : ScopedViewModel(parent) {}

RadioPlayerBarViewModel::RadioPlayerBarViewModel(support::state::ProviderContainer& container,
                                                 QObject* parent)
    : ScopedViewModel(container, parent) {
  servicesArrived(container);
}

void RadioPlayerBarViewModel::servicesArrived(support::state::ProviderContainer& container) {
  // The shared pointers keep both services alive, since m_player and m_visualizer are QPointers
  // that own nothing. Setting another source later replaces only the QPointer.
  m_heldPlayer = container.read(radioPlaybackProvider);
  m_heldVisualizer = container.read(radioVisualizerControllerProvider);
  setPlayer(m_heldPlayer.get());
  setVisualizer(m_heldVisualizer.get());
}

void RadioPlayerBarViewModel::setPlayer(RadioPlaybackNotifier* player) {
  if (player == m_player) return;
  // Without this the replaced player would still trigger changed. On the first call the connection
  // is empty and disconnecting does nothing.
  disconnect(m_playerChanged);
  m_player = player;
  if (player) {
    m_playerChanged =
        connect(player, &RadioPlaybackNotifier::changed, this, &RadioPlayerBarViewModel::changed);
  }
  emit changed();
}

void RadioPlayerBarViewModel::setVisualizer(RadioVisualizerController* visualizer) {
  if (visualizer == m_visualizer) return;
  disconnect(m_visualizerChanged);
  m_visualizer = visualizer;
  if (visualizer) {
    m_visualizerChanged = connect(visualizer, &RadioVisualizerController::changed, this,
                                  &RadioPlayerBarViewModel::changed);
  }
  emit changed();
}

QString RadioPlayerBarViewModel::stationName() const {
  return m_player ? m_player->stationName() : QString();
}

QString RadioPlayerBarViewModel::logoUrl() const {
  return m_player ? m_player->stationIcon() : QString();
}

QString RadioPlayerBarViewModel::statusLine() const {
  if (!m_player) return {};
  if (m_player->isConnecting()) return QString::fromUtf8(kConnecting);
  QString line = QStringLiteral("Bitrate: ") + m_player->bitrateLabel();
  // A codec equal to the no-label marker is dropped with its separator, leaving just the bitrate
  // part.
  if (m_player->codecLabel() != QString::fromUtf8(RadioPlaybackNotifier::kNoLabel)) {
    line += QStringLiteral(" · ") + m_player->codecLabel();
  }
  return line;
}

QString RadioPlayerBarViewModel::titleLine() const {
  // Trimming makes a whitespace-only title count as none, so a bare "Acum: " never appears.
  const QString title = m_player ? m_player->icyTitle().trimmed() : QString();
  return title.isEmpty() ? QString() : QStringLiteral("Acum: ") + title;
}

QString RadioPlayerBarViewModel::errorLine() const {
  return m_player ? m_player->error() : QString();
}

QString RadioPlayerBarViewModel::modeIcon() const {
  // One icon per mode, so modeIndex() must stay within 0 to 7. Without a visualizer the index is
  // 0, giving "equalizer".
  static const char* const kIcons[] = {"equalizer", "waves", "radio_checked", "disc",
                                       "sparkles",  "blur",  "ring",          "bolt"};
  return QString::fromLatin1(kIcons[visualizerMode()]);
}

void RadioPlayerBarViewModel::cycleMode() {
  if (m_visualizer) m_visualizer->cycleMode();
}

void RadioPlayerBarViewModel::cycleVariant() {
  if (m_visualizer) m_visualizer->cycleVariant();
}

void RadioPlayerBarViewModel::togglePlay() {
  if (m_player) m_player->toggle();
}

void RadioPlayerBarViewModel::stop() {
  if (m_player) m_player->stopPlayback();
}

void RadioPlayerBarViewModel::openFullscreen() { emit fullscreenRequested(); }

}  // namespace tarvio::radio
