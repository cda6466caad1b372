#pragma once

#include <cstdint>

#include <QMetaType>
#include <QString>

namespace tarvio::offline {

// One tile of the downloads page. `progress` is the bar's fraction, below 0 for no bar; the
// `can…` flags are the tile's buttons; `section` is the title of the section it starts, empty
// for the tiles after the first.
struct OfflineDownloadTileRow {
  Q_GADGET
  Q_PROPERTY(qint64 itemId MEMBER itemId)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString statusLine MEMBER statusLine)
  Q_PROPERTY(QString poster MEMBER poster)
  Q_PROPERTY(QString kindIcon MEMBER kindIcon)
  Q_PROPERTY(double progress MEMBER progress)
  Q_PROPERTY(QString section MEMBER section)
  Q_PROPERTY(bool canPlay MEMBER canPlay)
  Q_PROPERTY(bool canPause MEMBER canPause)
  Q_PROPERTY(bool canResume MEMBER canResume)
  Q_PROPERTY(bool canCancel MEMBER canCancel)
  Q_PROPERTY(bool canDelete MEMBER canDelete)

 public:
  qint64 itemId = 0;
  QString title;
  QString statusLine;
  QString poster;
  QString kindIcon;  // "movie" or "tv"
  double progress = -1;
  QString section;
  bool canPlay = false;
  bool canPause = false;
  bool canResume = false;
  bool canCancel = false;
  bool canDelete = false;

  bool operator==(const OfflineDownloadTileRow&) const = default;
};

// One chip of the settings card.
struct OfflineSettingsChip {
  Q_GADGET
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(bool selected MEMBER selected)

 public:
  QString label;
  bool selected = false;

  bool operator==(const OfflineSettingsChip&) const = default;
};

}  // namespace tarvio::offline
