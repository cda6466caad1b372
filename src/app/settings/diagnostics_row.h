#pragma once

#include <QObject>
#include <QString>

namespace tarvio::settings {

// A row of the app-information screen: a label and its value.
struct DiagnosticsRow {
  Q_GADGET
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString value MEMBER value)

 public:
  QString label;
  QString value;

  friend bool operator==(const DiagnosticsRow&, const DiagnosticsRow&) = default;
};

}  // namespace tarvio::settings
