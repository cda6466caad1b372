#pragma once

#include <QObject>
#include <QString>

namespace tarvio::settings {

// One row of the account card: icon glyph, label, value and the value's colour ("primary",
// "green", "orange", "red" or "amber").
struct AccountPanelRow {
  Q_GADGET
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString value MEMBER value)
  Q_PROPERTY(QString tone MEMBER tone)

 public:
  QString icon;
  QString label;
  QString value;
  QString tone;

  friend bool operator==(const AccountPanelRow&, const AccountPanelRow&) = default;
};

}  // namespace tarvio::settings
