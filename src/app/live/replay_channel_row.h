#pragma once

#include <QObject>
#include <QString>

namespace tarvio::live {

// One channel row of the Replay screen as QML draws it.
struct ReplayChannelRow {
  Q_GADGET
  Q_PROPERTY(int number MEMBER number)
  Q_PROPERTY(QString listName MEMBER listName)
  Q_PROPERTY(QString qualityLabel MEMBER qualityLabel)
  Q_PROPERTY(QString logoUrl MEMBER logoUrl)
  Q_PROPERTY(QString archivePill MEMBER archivePill)

 public:
  int number = 0;
  QString listName;
  QString qualityLabel;
  QString logoUrl;
  QString archivePill;

  bool operator==(const ReplayChannelRow&) const = default;
};

}  // namespace tarvio::live
