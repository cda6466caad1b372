#pragma once

#include <QObject>
#include <QString>

namespace tarvio::live {

// One row of the picture-format picker: the format's label and whether it is the stored one.
struct AspectRatioRow {
  Q_GADGET
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(bool checked MEMBER checked)

 public:
  QString label;
  bool checked = false;

  bool operator==(const AspectRatioRow&) const = default;
};

}  // namespace tarvio::live
