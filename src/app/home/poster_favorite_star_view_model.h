#pragma once

#include <memory>

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "support/coro/life_token.h"

namespace tarvio::home {

class PosterTileFavorites;

// One poster tile's favourite star over the container's shared set of stars: whether the tile's
// title is a favourite, and the toggle. `itemId` is the movie's stream id or, with `series`, the
// series id (whole: QML has no 64-bit integer).
class PosterFavoriteStarViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool series READ series WRITE setSeries NOTIFY titleChanged)
  Q_PROPERTY(double itemId READ itemId WRITE setItemId NOTIFY titleChanged)
  Q_PROPERTY(bool favorite READ favorite NOTIFY favoriteChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

 public:
  explicit PosterFavoriteStarViewModel(QObject* parent = nullptr);
  ~PosterFavoriteStarViewModel() override;

  bool series() const { return m_series; }
  void setSeries(bool series);
  double itemId() const { return m_itemId; }
  void setItemId(double id);
  bool favorite() const;
  bool busy() const { return m_busy; }

  // Adds or removes the title; a press while one runs does nothing.
  Q_INVOKABLE void toggle();

 signals:
  void titleChanged();
  void favoriteChanged();
  void busyChanged();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;

  std::shared_ptr<PosterTileFavorites> m_favorites;
  bool m_series = false;
  double m_itemId = 0;
  bool m_busy = false;
  support::LifeToken m_life;
};

}  // namespace tarvio::home
