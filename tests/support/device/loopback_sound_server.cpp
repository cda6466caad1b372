/*
 * Runs a private PulseAudio daemon with a null sink, so that a test can play sound without
 * hardware and count the streams. The constructor starts the daemon and polls it with pactl until
 * it answers, or leaves a reason in m_why. useForPlayers() points this process's PULSE_SERVER at
 * the daemon, and the destructor restores the earlier setting before stopping it.
 */
#include "support/device/loopback_sound_server.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QThread>

namespace tarvio::test {

namespace {

QString pactl(const QString& server, const QStringList& arguments, int* exitCode = nullptr) {
  QProcess p;
  p.start(QStringLiteral("pactl"), QStringList{QStringLiteral("--server=") + server} + arguments);
  const bool ran = p.waitForFinished(3000) && p.exitStatus() == QProcess::NormalExit;
  if (!ran) {
    p.kill();
    p.waitForFinished(1000);
  }
  // -1 stands for a pactl that did not start, ran past 3 seconds or crashed, since such a run has
  // no usable exit code.
  if (exitCode) *exitCode = ran ? p.exitCode() : -1;
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

LoopbackSoundServer::LoopbackSoundServer() {
  if (!m_dir.isValid()) {
    m_why = QStringLiteral("no temporary folder");
    return;
  }
  // The daemon keeps its state, cookie and runtime files in the test's folder.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), m_dir.path());
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
  env.remove(QStringLiteral("PULSE_SERVER"));
  m_daemon.setProcessEnvironment(env);
  m_daemon.setProcessChannelMode(QProcess::MergedChannels);
  // With -n the default startup script is not loaded, so the sink and the socket come from the
  // --load options here.
  m_daemon.start(QStringLiteral("pulseaudio"),
                 {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                  QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
                  QStringLiteral("--use-pid-file=no"), QStringLiteral("--system=no"),
                  QStringLiteral("-F"), QStringLiteral("/dev/null"),
                  QStringLiteral("--load=module-null-sink sink_name=tarvio_test_sink"),
                  QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") +
                      m_dir.filePath(QStringLiteral("pulse.sock"))});
  if (!m_daemon.waitForStarted(5000)) {
    m_why = QStringLiteral("pulseaudio did not start: ") + m_daemon.errorString();
    return;
  }
  QElapsedTimer timer;
  timer.start();
  // A running process may not have its socket ready yet, so only exit code 0 from pactl counts;
  // the loop also ends if the daemon dies.
  while (timer.elapsed() < 10000 && m_daemon.state() == QProcess::Running) {
    int code = -1;
    pactl(address(), {QStringLiteral("info")}, &code);
    if (code == 0) {
      m_started = true;
      return;
    }
    QThread::msleep(100);
  }
  m_why = QStringLiteral("pulseaudio did not answer: ") +
          QString::fromUtf8(m_daemon.readAll()).right(2000);
}

LoopbackSoundServer::~LoopbackSoundServer() {
  if (m_used) {
    // A variable set to nothing differs from one not set, hence the flag beside the saved value.
    if (m_hadPreviousServer) {
      qputenv("PULSE_SERVER", m_previousServer);
    } else {
      qunsetenv("PULSE_SERVER");
    }
  }
  if (m_daemon.state() != QProcess::NotRunning) {
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(3000)) {
      m_daemon.kill();
      m_daemon.waitForFinished(3000);
    }
  }
}

QString LoopbackSoundServer::address() const {
  return QStringLiteral("unix:") + m_dir.filePath(QStringLiteral("pulse.sock"));
}

void LoopbackSoundServer::useForPlayers() {
  // Only the first call saves the old setting; a repeated call would otherwise save this server's
  // own address as the one to restore.
  if (!m_used) {
    m_hadPreviousServer = qEnvironmentVariableIsSet("PULSE_SERVER");
    m_previousServer = qgetenv("PULSE_SERVER");
    m_used = true;
  }
  qputenv("PULSE_SERVER", address().toUtf8());
}

int LoopbackSoundServer::playingStreams() const {
  int code = -1;
  const QString out = pactl(
      address(), {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")},
      &code);
  // -1 keeps a failed query apart from 0 streams. pactl prints one line per stream, and skipping
  // empty parts keeps the final newline from counting, so two lines give 2.
  if (code != 0) return -1;
  return static_cast<int>(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

}  // namespace tarvio::test
