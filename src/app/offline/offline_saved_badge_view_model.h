#pragma once

#include <cstdint>

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "support/state/subscription.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::offline {

// The saved mark of a movie or an episode: shown while the signed-in account's completed index
// holds the title (nothing while it loads or failed).
class OfflineSavedBadgeViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool episode MEMBER m_episode NOTIFY inputChanged)
  Q_PROPERTY(double contentId MEMBER m_contentId NOTIFY inputChanged)
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  // The mark's green accent, the same in every theme.
  Q_PROPERTY(QColor accent READ accent CONSTANT)

 public:
  explicit OfflineSavedBadgeViewModel(QObject* parent = nullptr);
  OfflineSavedBadgeViewModel(support::state::ProviderContainer& container, bool episode,
                             std::int64_t contentId, QObject* parent = nullptr);
  ~OfflineSavedBadgeViewModel() override;

  bool shown() const { return m_shown; }
  static QColor accent() { return QColor(0x66, 0xBB, 0x6A); }

 signals:
  void inputChanged();
  void changed();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach();
  void refresh();

  support::state::ProviderContainer* m_container = nullptr;
  support::state::Subscription m_indexSub;
  bool m_episode = false;
  double m_contentId = 0;  // an id, whole (QML has no 64-bit integer)
  bool m_shown = false;
};

}  // namespace tarvio::offline
