#pragma once

#include <QObject>
#include <QString>

namespace tarvio::shell {

// One shortcut of the quick settings sheet: its label, icon kind and where it leads.
struct SettingsQuickAccessEntry {
  Q_GADGET
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QString location MEMBER location)

 public:
  QString label;
  QString icon;
  QString location;

  friend bool operator==(const SettingsQuickAccessEntry&,
                         const SettingsQuickAccessEntry&) = default;
};

}  // namespace tarvio::shell
