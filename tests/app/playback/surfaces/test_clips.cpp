/*
 * Makes short video files for tests by running ffmpeg over generated colour and silence sources.
 * Each maker puts its inputs around the shared encoder settings, passes them to one blocking
 * runner and answers the written path, or an empty string on failure. The folder must already
 * exist, because nothing here creates it.
 */
#include "app/playback/surfaces/test_clips.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

namespace tarvio::test {

namespace {

// name() gives "#rrggbb" and mid(1) drops the "#", so kTop (224, 60, 40) becomes 0xe03c28.
QString hex(QColor colour) { return QStringLiteral("0x") + colour.name().mid(1); }

bool runFfmpeg(const QStringList& args) {
  QProcess ffmpeg;
  // Without -y, ffmpeg would not overwrite a clip left by an earlier call.
  ffmpeg.start(QStringLiteral("ffmpeg"),
               QStringList{"-hide_banner", "-loglevel", "error", "-y"} + args);
  // The wait also fails when ffmpeg cannot start or runs past 60 s; the exit code is read only
  // after it has ended.
  return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
}

const QStringList kEncode{"-c:v",     "libx264", "-preset", "ultrafast",
                          "-pix_fmt", "yuv420p", "-c:a",    "aac"};

}  // namespace

QString makeTwoToneClip(const QString& folder) {
  const QString path = folder + QStringLiteral("/two_tone.mp4");
  const QString picture = QStringLiteral(
                              "color=c=%1:s=640x360:r=25:d=10,"
                              "drawbox=x=0:y=180:w=320:h=180:color=%2@1:t=fill,"
                              "drawbox=x=320:y=180:w=320:h=180:color=%3@1:t=fill")
                              .arg(hex(kTop), hex(kBottomLeft), hex(kBottomRight));
  // The silence source has no end of its own, so -shortest stops the file with the 10 s picture.
  const QStringList args = QStringList{"-f",       "lavfi", "-i", picture,
                                       "-f",       "lavfi", "-i", "anullsrc=r=48000:cl=stereo",
                                       "-shortest"} +
                           kEncode + QStringList{path};
  return runFfmpeg(args) ? path : QString();
}

QString makeSubtitledClip(const QString& folder) {
  const QString srt = folder + QStringLiteral("/line.srt");
  QFile cues(srt);
  if (!cues.open(QIODevice::WriteOnly)) return {};
  cues.write("1\n00:00:00,000 --> 00:00:10,000\nSUBTITLE LINE\n");
  // Closing flushes the cues to disk before ffmpeg opens the file.
  cues.close();
  const QString path = folder + QStringLiteral("/subtitled.mkv");
  // -t, not -shortest: the subtitle input would end the video after its first cue.
  const QStringList args =
      QStringList{
          "-f",   "lavfi",
          "-i",   QStringLiteral("color=c=%1:s=640x360:r=25:d=10").arg(hex(kSubtitledBackground)),
          "-f",   "lavfi",
          "-i",   "anullsrc=r=48000:cl=stereo",
          "-i",   srt,
          "-map", "0",
          "-map", "1",
          "-map", "2",
          "-t",   "10"} +
      kEncode + QStringList{"-c:s", "srt", path};
  return runFfmpeg(args) ? path : QString();
}

}  // namespace tarvio::test
