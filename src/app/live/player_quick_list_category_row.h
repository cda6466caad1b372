#pragma once

#include <QObject>
#include <QString>

namespace tarvio::live {

// One category of the quick list's picker as QML draws it.
struct PlayerQuickListCategoryRow {
  Q_GADGET
  Q_PROPERTY(QString name MEMBER name)
  // "" when the count is unknown.
  Q_PROPERTY(QString count MEMBER count)
  Q_PROPERTY(bool current MEMBER current)

 public:
  QString name;
  QString count;
  bool current = false;

  bool operator==(const PlayerQuickListCategoryRow&) const = default;
};

}  // namespace tarvio::live
