#pragma once

#include <functional>

#include <QObject>
#include <QString>

namespace tarvio::live {

// One entry of the players' options panel. The owner builds a fresh list each time the panel
// opens, so texts show the state of that moment; the panel never changes an entry.
struct PlayerOptionItem {
  Q_GADGET
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QString subtitle MEMBER subtitle)

 public:
  QString label;
  // A mark drawn as text.
  QString icon;
  // Empty: none.
  QString subtitle;
  std::function<void()> onTap;

  // The shown texts; the action is not compared.
  bool operator==(const PlayerOptionItem& other) const {
    return label == other.label && icon == other.icon && subtitle == other.subtitle;
  }
};

}  // namespace tarvio::live
