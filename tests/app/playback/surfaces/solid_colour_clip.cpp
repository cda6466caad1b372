/*
 * Runs ffmpeg on generated colour and silence sources and waits for the finished clip.
 */
#include "app/playback/surfaces/solid_colour_clip.h"

#include <QProcess>

namespace tarvio::test {

QString makeSolidColourClip(const QString& folder, QColor colour) {
  const QString path = folder + QStringLiteral("/solid.mp4");
  QProcess ffmpeg;
  // QColor(10, 200, 30) has the name "#0ac81e"; dropping the "#" gives ffmpeg color=c=0x0ac81e.
  ffmpeg.start(
      QStringLiteral("ffmpeg"),
      {"-hide_banner", "-loglevel",
       "error",        "-y",
       "-f",           "lavfi",
       "-i",           QStringLiteral("color=c=0x%1:s=640x360:r=25:d=10").arg(colour.name().mid(1)),
       "-f",           "lavfi",
       "-i",           "anullsrc=r=48000:cl=stereo",
       "-shortest",    "-c:v",
       "libx264",      "-preset",
       "ultrafast",    "-pix_fmt",
       "yuv420p",      "-c:a",
       "aac",          path});
  // The wait also fails when ffmpeg cannot be started.
  if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) return {};
  return path;
}

}  // namespace tarvio::test
