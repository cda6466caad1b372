#pragma once

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "radio/visualizer/radio_visualizer_mode.h"
#include "radio/visualizer/radio_visualizer_prefs.h"

namespace tarvio::radio {

// The visualizer mode and variant the user picked, shared by every radio visualizer; read from
// its file once, written back after every change. Before the read has finished the screens show
// no visualizer (isLoaded). UI thread only.
class RadioVisualizerController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The visualizer choice comes from its provider.")
  Q_PROPERTY(int mode READ modeIndex NOTIFY changed)
  Q_PROPERTY(QString modeName READ modeName NOTIFY changed)
  Q_PROPERTY(int variant READ variant NOTIFY changed)
  Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY changed)

 public:
  explicit RadioVisualizerController(RadioVisualizerPrefs prefs, QObject* parent = nullptr);

  QCoro::Task<void> load();
  Q_INVOKABLE void cycleMode();
  Q_INVOKABLE void cycleVariant();

  RadioVisualizerMode mode() const { return m_mode; }
  int modeIndex() const { return static_cast<int>(m_mode); }
  QString modeName() const { return RadioVisualizerModeX::storageName(m_mode); }
  int variant() const { return m_variant; }
  bool isLoaded() const { return m_isLoaded; }

 signals:
  void changed();

 private:
  void persist();

  RadioVisualizerPrefs m_prefs;
  RadioVisualizerMode m_mode = RadioVisualizerMode::spectrumBars;
  int m_variant = 0;
  bool m_isLoaded = false;
};

}  // namespace tarvio::radio
