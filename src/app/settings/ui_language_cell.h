#pragma once

#include <QObject>
#include <QString>

namespace tarvio::settings {

// One language of the interface language picker: its stored code, its own name and whether it
// is the current one.
struct UiLanguageCell {
  Q_GADGET
  Q_PROPERTY(QString code MEMBER code)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(bool current MEMBER current)

 public:
  QString code;
  QString name;
  bool current = false;

  friend bool operator==(const UiLanguageCell&, const UiLanguageCell&) = default;
};

}  // namespace tarvio::settings
