/*
 * Plays one boot sample on an mpv core of its own. setSource() only remembers a local file and
 * sets the looping; restart() loads that file and starts it, so setSource() must have succeeded
 * first. Samples in the Qt resources are copied to a temporary folder, since mpv cannot read qrc
 * paths.
 */
#include "frame/startup/mpv_boot_sound_player.h"

#include <stdexcept>

#include <QCoro/QCoroTask>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "playback/mpv_player.h"

namespace tarvio::frame {
namespace {

// The local file of a sample: itself, or its copy out of the resources.
QString localFile(const QUrl& source) {
  if (source.isLocalFile()) return source.toLocalFile();
  if (source.scheme() != QLatin1String("qrc")) throw std::runtime_error("boot sound: no file");
  // Static, so all players share one folder, which is removed when the program exits normally.
  static QTemporaryDir folder;
  if (!folder.isValid()) throw std::runtime_error("boot sound: no folder");
  // For example, qrc:/assets/ui/boot_finish.wav becomes :/assets/ui/boot_finish.wav, the form
  // QFile opens.
  const QString resource = QLatin1Char(':') + source.path();
  const QString target = QDir(folder.path()).filePath(QFileInfo(resource).fileName());
  // An existing copy is reused. It is found by file name alone, so samples from different resource
  // folders need different names.
  if (!QFileInfo::exists(target) && !QFile::copy(resource, target)) {
    throw std::runtime_error("boot sound: cannot write the sample");
  }
  return target;
}

}  // namespace

MpvBootSoundPlayer::MpvBootSoundPlayer(const std::vector<playback::MpvOption>& extraOptions) {
  playback::MpvPlayerSetup setup;
  // Nothing outside the program chooses what runs; local files only; never a picture.
  // Without a sound output the sound plays to none, silently and without an error.
  setup.options = {{"config", "no"},       {"load-scripts", "no"},
                   {"ytdl", "no"},         {"input-default-bindings", "no"},
                   {"vid", "no"},          {"audio-display", "no"},
                   {"idle", "yes"},        {"pause", "yes"},
                   {"keep-open", "no"},    {"demuxer-lavf-o", "protocol_whitelist=[file]"},
                   {"title", "Tarvio Pro"}};
  const auto audio = playback::audioOutputOptions();
  setup.options.insert(setup.options.end(), audio.begin(), audio.end());
  setup.options.insert(setup.options.end(), extraOptions.begin(), extraOptions.end());
  m_player = std::make_unique<playback::MpvPlayer>(setup);
}

MpvBootSoundPlayer::~MpvBootSoundPlayer() { m_player->dispose(); }

QCoro::Task<void> MpvBootSoundPlayer::setSource(QUrl source, bool loop) {
  m_file = localFile(source);
  co_await m_player->setString("loop-file", loop ? QStringLiteral("inf") : QStringLiteral("no"));
}

QCoro::Task<void> MpvBootSoundPlayer::setVolume(double volume) {
  // Callers use 0 to 1 and mpv uses percent: 0.82 becomes 82.
  co_await m_player->setDouble("volume", volume * 100.0);
}

QCoro::Task<void> MpvBootSoundPlayer::restart() {
  if (m_file.isEmpty()) throw std::runtime_error("boot sound: no sample");
  // This copy stays valid in the coroutine's frame if m_file changes while the load waits.
  const QString file = m_file;
  co_await m_player->loadFile(file);
  // The core was set up paused, so loading alone would make no sound.
  co_await m_player->play();
}

QCoro::Task<void> MpvBootSoundPlayer::stop() {
  QStringList args{QStringLiteral("stop")};
  // This leaves m_file set, so restart() can play the sample again.
  co_await m_player->command(args);
}

}  // namespace tarvio::frame
