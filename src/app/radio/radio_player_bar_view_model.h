#pragma once

#include <QColor>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "radio/playback/radio_levels_notifier.h"
#include "radio/playback/radio_playback_notifier.h"
#include "radio/visualizer/radio_visualizer_controller.h"

namespace tarvio::radio {

// The radio screen's control strip for the station now playing: its texts, the compact
// visualizer's inputs and the five buttons' actions, over the radio player and the visualizer
// choice (from the program's container unless given). Fixed Romanian texts, as the radio screen.
class RadioPlayerBarViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(
      tarvio::radio::RadioPlaybackNotifier* player READ player WRITE setPlayer NOTIFY changed)
  Q_PROPERTY(tarvio::radio::RadioVisualizerController* visualizer READ visualizer WRITE
                 setVisualizer NOTIFY changed)
  Q_PROPERTY(bool hasStation READ hasStation NOTIFY changed)
  Q_PROPERTY(QString idleText READ idleText CONSTANT)
  Q_PROPERTY(QString stationName READ stationName NOTIFY changed)
  Q_PROPERTY(QString logoUrl READ logoUrl NOTIFY changed)
  Q_PROPERTY(bool connecting READ connecting NOTIFY changed)
  Q_PROPERTY(bool playing READ playing NOTIFY changed)
  Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed)
  Q_PROPERTY(QString titleLine READ titleLine NOTIFY changed)
  Q_PROPERTY(QString errorLine READ errorLine NOTIFY changed)
  Q_PROPERTY(bool visualizerShown READ visualizerShown NOTIFY changed)
  Q_PROPERTY(int visualizerMode READ visualizerMode NOTIFY changed)
  Q_PROPERTY(int visualizerVariant READ visualizerVariant NOTIFY changed)
  Q_PROPERTY(bool visualizerPlaying READ visualizerPlaying NOTIFY changed)
  Q_PROPERTY(QString modeIcon READ modeIcon NOTIFY changed)
  Q_PROPERTY(tarvio::radio::RadioLevelsNotifier* levels READ levels NOTIFY changed)
  Q_PROPERTY(QColor ringColor READ ringColor CONSTANT)

 public:
  static constexpr const char* kIdleText = "Player — selectați un post";
  static constexpr const char* kConnecting = "Se conectează…";

  explicit RadioPlayerBarViewModel(QObject* parent = nullptr);
  explicit RadioPlayerBarViewModel(support::state::ProviderContainer& container,
                                   QObject* parent = nullptr);

  RadioPlaybackNotifier* player() const { return m_player; }
  void setPlayer(RadioPlaybackNotifier* player);
  RadioVisualizerController* visualizer() const { return m_visualizer; }
  void setVisualizer(RadioVisualizerController* visualizer);

  bool hasStation() const { return m_player && m_player->hasStation(); }
  static QString idleText() { return QString::fromUtf8(kIdleText); }
  QString stationName() const;
  QString logoUrl() const;
  bool connecting() const { return m_player && m_player->isConnecting(); }
  bool playing() const { return m_player && m_player->isPlaying(); }
  QString statusLine() const;
  QString titleLine() const;
  QString errorLine() const;
  bool visualizerShown() const { return m_visualizer && m_visualizer->isLoaded(); }
  int visualizerMode() const { return m_visualizer ? m_visualizer->modeIndex() : 0; }
  int visualizerVariant() const { return m_visualizer ? m_visualizer->variant() : 0; }
  bool visualizerPlaying() const { return playing() && !connecting(); }
  // The icon of the mode button: equalizer, waves, radio_checked, disc, sparkles, blur, ring,
  // bolt.
  QString modeIcon() const;
  RadioLevelsNotifier* levels() const { return m_player ? m_player->levelsNotifier() : nullptr; }
  // Every focusable radio control rings in this warm colour, whatever the theme.
  static QColor ringColor() { return QColor::fromRgba(0xFFFFF3C4); }

  Q_INVOKABLE void cycleMode();
  Q_INVOKABLE void cycleVariant();
  Q_INVOKABLE void togglePlay();
  Q_INVOKABLE void stop();
  Q_INVOKABLE void openFullscreen();

 signals:
  void changed();
  // The screen opens its full-screen view on the station it played last.
  void fullscreenRequested();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;

  QPointer<RadioPlaybackNotifier> m_player;
  QPointer<RadioVisualizerController> m_visualizer;
  QMetaObject::Connection m_playerChanged;
  QMetaObject::Connection m_visualizerChanged;
  std::shared_ptr<RadioPlaybackNotifier> m_heldPlayer;
  std::shared_ptr<RadioVisualizerController> m_heldVisualizer;
};

}  // namespace tarvio::radio
