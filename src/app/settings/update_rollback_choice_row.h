#pragma once

#include <QObject>
#include <QString>

namespace tarvio::settings {

// One "Revert to" row of the update section: a rollback choice's version and channel label.
struct UpdateRollbackChoiceRow {
  Q_GADGET
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString subtitle MEMBER subtitle)
  Q_PROPERTY(QString version MEMBER version)

 public:
  QString title;
  QString subtitle;
  QString version;

  friend bool operator==(const UpdateRollbackChoiceRow&, const UpdateRollbackChoiceRow&) = default;
};

}  // namespace tarvio::settings
