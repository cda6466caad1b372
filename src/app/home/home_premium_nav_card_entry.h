#pragma once

#include <QColor>
#include <QObject>
#include <QString>

namespace tarvio::home {

// One destination card of the classic home: its kind (a HomeNavCardKind), texts, where it leads
// and its look (the icon kind, the accent and the gradient from top left to bottom right).
struct HomePremiumNavCardEntry {
  Q_GADGET
  Q_PROPERTY(int kind MEMBER kind)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString path MEMBER path)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QColor accent MEMBER accent)
  Q_PROPERTY(QColor gradientStart MEMBER gradientStart)
  Q_PROPERTY(QColor gradientMiddle MEMBER gradientMiddle)
  Q_PROPERTY(QColor gradientEnd MEMBER gradientEnd)
  Q_PROPERTY(QString subtitle MEMBER subtitle)

 public:
  int kind = 0;
  QString title;
  QString path;
  QString icon;
  QColor accent;
  QColor gradientStart;
  QColor gradientMiddle;
  QColor gradientEnd;
  QString subtitle;

  friend bool operator==(const HomePremiumNavCardEntry&, const HomePremiumNavCardEntry&) = default;
};

}  // namespace tarvio::home
