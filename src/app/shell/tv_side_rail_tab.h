#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvio::shell {

// One destination of the side rail or the bottom tabs.
struct TvSideRailTab {
  Q_GADGET
  QML_ANONYMOUS
  Q_PROPERTY(QString path MEMBER path)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QColor accent MEMBER accent)
  Q_PROPERTY(bool utility MEMBER utility)
  Q_PROPERTY(bool action MEMBER action)
  Q_PROPERTY(bool exit MEMBER exit)
  Q_PROPERTY(bool dividerBefore MEMBER dividerBefore)
  Q_PROPERTY(QString imageAsset MEMBER imageAsset)
  Q_PROPERTY(bool spinImage MEMBER spinImage)
  Q_PROPERTY(bool pulseImage MEMBER pulseImage)

 public:
  QString path;  // empty for the reload action and the exit entry
  QString label;
  QString icon;   // a TvLineIcon kind; its filled form marks the selected or focused entry
  QColor accent;  // invalid: the palette's primary colour
  bool utility = false;
  bool action = false;
  bool exit = false;
  bool dividerBefore = false;
  QString imageAsset;  // a picture shown instead of the icon ("assets/…", served from qrc:/)
  bool spinImage = false;
  bool pulseImage = false;

  friend bool operator==(const TvSideRailTab&, const TvSideRailTab&) = default;
};

}  // namespace tarvio::shell
