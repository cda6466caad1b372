#pragma once

#include <functional>
#include <string>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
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

// How many pixels of the rectangle (cut to the picture) match.
inline int countPixels(const QImage& image, QRect rect, const std::function<bool(QColor)>& match) {
  int n = 0;
  const QRect r = rect.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) n += match(image.pixelColor(x, y)) ? 1 : 0;
  }
  return n;
}

// A part of a screen a pixel test looks for: at least `atLeast` pixels of `rect` match.
struct PixelPart {
  const char* what;
  QRect rect;
  std::function<bool(QColor)> match;
  int atLeast;
};

}  // namespace tarvio::test
