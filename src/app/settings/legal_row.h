#pragma once

#include <QObject>
#include <QString>

namespace tarvio::settings {

// One row of the legal list: a document (or the licence page) and its icon glyph.
struct LegalRow {
  Q_GADGET
  Q_PROPERTY(QString docId MEMBER docId)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString subtitle MEMBER subtitle)
  Q_PROPERTY(QString icon MEMBER icon)

 public:
  QString docId;
  QString title;
  QString subtitle;
  QString icon;

  friend bool operator==(const LegalRow&, const LegalRow&) = default;
};

}  // namespace tarvio::settings
