#pragma once

#include <vector>

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include "home/cosmic_cover_item.h"

namespace tarvio::home {

// The covers of one cinematic lane for its strip: title, picture address (http(s) or blank),
// kind ("movie", "series", "live"), the card's rank (0 for none), a live card's accent and
// whether the movie or series is a favourite.
class CosmicCoverListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role {
    titleRole = Qt::UserRole + 1,
    imageUrlRole,
    kindRole,
    rankRole,
    accentRole,
    favoriteRole
  };

  explicit CosmicCoverListModel(QObject* parent = nullptr);

  // Never a reset: a cover that is still there but at another place moves there as a row (a
  // focused tile goes with it), a row whose cover left takes the newcomer in place, and a longer
  // or shorter list grows or shrinks at its end; an equal list changes nothing.
  void setItems(std::vector<CosmicCoverItem> items);
  void setFavorites(std::vector<bool> favorites);
  const std::vector<CosmicCoverItem>& items() const { return m_items; }
  int count() const { return static_cast<int>(m_items.size()); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 signals:
  void countChanged();

 private:
  void moveRow(std::size_t from, std::size_t to);
  void insertRow(std::size_t at, CosmicCoverItem item);

  std::vector<CosmicCoverItem> m_items;
  std::vector<bool> m_favorites;
};

}  // namespace tarvio::home
