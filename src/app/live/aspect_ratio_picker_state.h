#pragma once

#include <vector>

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "live/aspect_ratio_row.h"
#include "ui/models/record_list_model.h"

namespace tarvio::live {

// The content of the picture-format picker: its nine rows, the stored one checked.
class AspectRatioPickerState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the picture-format button")
  Q_PROPERTY(tarvio::ui::RecordListModelBase* rows READ rowsModel CONSTANT)

 public:
  explicit AspectRatioPickerState(std::vector<AspectRatioRow> rows, QObject* parent = nullptr);
  ui::RecordListModelBase* rowsModel() { return &m_rows; }
  const std::vector<AspectRatioRow>& rows() const { return m_rows.rows(); }

 private:
  ui::RecordListModel<AspectRatioRow> m_rows;
};

}  // namespace tarvio::live
