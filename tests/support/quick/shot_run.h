#pragma once

#include <string>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace tarvio::test {

// Runs tools/shot with the arguments and "--out out", and reads the PNG it wrote; a null picture
// with the reason when it failed. Mesa unloads its driver before the leak check runs, which then
// cannot name (or suppress) the driver's own allocations, so the child runs without it: the
// screens' code is leak-checked in the offscreen tests.
inline QImage runShot(const QString& shotPath, const QStringList& arguments, const QString& out,
                      std::string* error) {
  QFile::remove(out);
  QProcess shot;
  shot.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  auto environment = QProcessEnvironment::systemEnvironment();
  environment.insert("ASAN_OPTIONS", "detect_leaks=0");
  shot.setProcessEnvironment(environment);
  shot.start(shotPath, arguments + QStringList{"--out", out});
  if (!shot.waitForFinished(120000)) {
    *error = "shot did not finish";
    return {};
  }
  if (shot.exitCode() != 0) {
    *error = shot.readAllStandardOutput().toStdString();
    return {};
  }
  QImage image(out);
  if (image.isNull()) *error = "no picture at " + out.toStdString();
  return image;
}

}  // namespace tarvio::test
