#pragma once

#include <QObject>
#include <QString>

namespace tarvio::settings {

// One chip of the settings page's section bar: the section it jumps to, its label, and whether
// the location names that section.
struct SettingsChip {
  Q_GADGET
  Q_PROPERTY(QString sectionId MEMBER sectionId)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(bool requested MEMBER requested)

 public:
  QString sectionId;
  QString label;
  bool requested = false;

  friend bool operator==(const SettingsChip&, const SettingsChip&) = default;
};

}  // namespace tarvio::settings
