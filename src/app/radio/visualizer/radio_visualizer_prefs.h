#pragma once

#include <optional>
#include <utility>

#include <QCoro/QCoroFwd>

#include <QString>

#include "radio/visualizer/radio_visualizer_mode.h"

namespace tarvio::radio {

// The visualizer choice in its small file ("aurora:2"), and the older file that held a mode
// alone (read, never written). Nothing here fails: a missing or unreadable file falls back to the
// legacy file and then to (spectrumBars, 0); write errors are dropped.
class RadioVisualizerPrefs {
 public:
  using Choice = std::pair<RadioVisualizerMode, int>;
  static constexpr const char* kFileName = "word_radio_visualizer_prefs.txt";
  static constexpr const char* kLegacyFileName = "word_radio_visualizer_mode.txt";

  // The application-support folder the two files live in.
  explicit RadioVisualizerPrefs(QString folder);

  QCoro::Task<Choice> load() const;
  QCoro::Task<void> save(RadioVisualizerMode mode, int variant) const;

  // "mode" or "mode:variant"; the variant clamped to the mode's, 0 when missing or unreadable.
  static std::optional<Choice> _parse(const QString& text);
  QString _file() const;
  QString _legacyFile() const;

 private:
  QString m_folder;
};

}  // namespace tarvio::radio
