/*
 * Reads and writes the mode and variant as one short text. The coroutines contain no co_await, so
 * once started each runs to its end without suspending. An empty folder name turns storage off:
 * load() gives the default and save() does nothing.
 */
#include "radio/visualizer/radio_visualizer_prefs.h"

#include <utility>

#include <QCoro/QCoroTask>

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace tarvio::radio {

namespace {

std::optional<QString> readTrimmed(const QString& path) {
  QFile file(path);
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  return QString::fromUtf8(file.readAll()).trimmed();
}

}  // namespace

RadioVisualizerPrefs::RadioVisualizerPrefs(QString folder) : m_folder(std::move(folder)) {}

QString RadioVisualizerPrefs::_file() const {
  return QDir(m_folder).filePath(QString::fromLatin1(kFileName));
}

QString RadioVisualizerPrefs::_legacyFile() const {
  return QDir(m_folder).filePath(QString::fromLatin1(kLegacyFileName));
}

std::optional<RadioVisualizerPrefs::Choice> RadioVisualizerPrefs::_parse(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  const QStringList pieces = text.split(QLatin1Char(':'));
  const auto mode = RadioVisualizerModeX::fromStorage(pieces.first().trimmed());
  if (!mode) return std::nullopt;
  int variant = 0;
  if (pieces.size() >= 2) {
    // "aurora:9" becomes variant 3, the last of aurora's four; "aurora:x" keeps the mode with
    // variant 0. Pieces after the second are ignored.
    bool ok = false;
    const int read = pieces[1].trimmed().toInt(&ok, 10);
    if (ok) variant = read;
  }
  return Choice{*mode, RadioVisualizerModeX::clampVariant(*mode, variant)};
}

QCoro::Task<RadioVisualizerPrefs::Choice> RadioVisualizerPrefs::load() const {
  const Choice fallback{RadioVisualizerMode::spectrumBars, 0};
  if (m_folder.isEmpty()) co_return fallback;
  if (const auto text = readTrimmed(_file())) {
    // A file that opens but does not parse also falls through to the older one.
    if (auto choice = _parse(*text)) co_return *choice;
  }
  if (const auto legacy = readTrimmed(_legacyFile())) {
    co_return Choice{RadioVisualizerModeX::fromStorage(*legacy).value_or(fallback.first), 0};
  }
  co_return fallback;
}

QCoro::Task<void> RadioVisualizerPrefs::save(RadioVisualizerMode mode, int variant) const {
  if (m_folder.isEmpty() || !QDir().mkpath(m_folder)) co_return;
  // QSaveFile writes to a temporary file and replaces the target only in commit(), so an
  // interrupted write leaves the previous choice in place.
  QSaveFile file(_file());
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) co_return;
  const QString text = RadioVisualizerModeX::storageName(mode) + QLatin1Char(':') +
                       QString::number(RadioVisualizerModeX::clampVariant(mode, variant));
  file.write(text.toUtf8());
  file.commit();
}

}  // namespace tarvio::radio
