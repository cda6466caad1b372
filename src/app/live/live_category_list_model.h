#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include "data/records/live_category.h"

namespace tarvio::live {

// The rows of the live category rail, read in place from the categories state: the title with
// its channel count, the icon (web addresses only) and the selected mark.
class LiveCategoryListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the live TV screen")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role { titleRole = Qt::UserRole + 1, iconUrlRole, selectedRole, categoryIdRole };
  using ListOf = std::function<const std::vector<data::LiveCategory>&()>;

  explicit LiveCategoryListModel(QObject* parent = nullptr);

  void setSource(ListOf list);
  void listChanged();
  void setSelectedId(std::optional<std::string> id);

  int count() const { return m_rows; }
  const data::LiveCategory* at(int row) const;
  // The row of `id`; 0 when there is none or it is absent.
  int indexForId(const std::optional<std::string>& id) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 signals:
  void countChanged();

 private:
  int rowOf(const std::optional<std::string>& id) const;

  ListOf m_list;
  int m_rows = 0;
  std::optional<std::string> m_selectedId{};
};

}  // namespace tarvio::live
