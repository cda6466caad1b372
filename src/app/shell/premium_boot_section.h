#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include "shell/premium_boot_section_state.h"

namespace tarvio::shell {

// One badge of the boot progress panel at the panel's clock.
struct PremiumBootSection {
  Q_GADGET
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QColor colour MEMBER colour)
  // Not "state", which every QML item has.
  Q_PROPERTY(tarvio::shell::PremiumBootSectionState badgeState MEMBER state)
  Q_PROPERTY(double level MEMBER level)
  Q_PROPERTY(double pulse MEMBER pulse)
  Q_PROPERTY(bool connectorLit MEMBER connectorLit)

 public:
  QString name;
  QString label;
  QColor colour;
  PremiumBootSectionState state = PremiumBootSectionState::Waiting;
  double level = 0;
  double pulse = 1;
  bool connectorLit = false;  // the connector in front of it

  friend bool operator==(const PremiumBootSection&, const PremiumBootSection&) = default;
};

}  // namespace tarvio::shell
