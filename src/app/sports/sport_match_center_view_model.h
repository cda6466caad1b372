#pragma once

#include <optional>
#include <vector>

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "sports/sport_hub_channel_tile_row.h"
#include "sports/sport_hub_event_match.h"
#include "sports/sport_hub_match_center_session.h"
#include "support/coro/life_token.h"
#include "support/state/provider_container.h"
#include "support/state/subscription.h"
#include "ui/models/record_list_model.h"

namespace tarvio::sports {

// The overlay of one event opened from the hub: status, clubs, score, minute, round, and the
// channels that carry it when it has a match that shows its badge (else "on TV soon"). OK on a
// channel row launches it; Escape closes the overlay.
class SportMatchCenterViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool open READ open NOTIFY changed)
  Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
  Q_PROPERTY(QColor statusBackground READ statusBackground NOTIFY changed)
  Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
  Q_PROPERTY(QString league READ league NOTIFY changed)
  Q_PROPERTY(QString homeTeam READ homeTeam NOTIFY changed)
  Q_PROPERTY(QString awayTeam READ awayTeam NOTIFY changed)
  Q_PROPERTY(QString homeBadge READ homeBadge NOTIFY changed)
  Q_PROPERTY(QString awayBadge READ awayBadge NOTIFY changed)
  Q_PROPERTY(QString score READ score NOTIFY changed)
  Q_PROPERTY(QString minute READ minute NOTIFY changed)
  Q_PROPERTY(QString contextLine READ contextLine NOTIFY changed)
  Q_PROPERTY(QColor accent READ accent NOTIFY changed)
  Q_PROPERTY(bool soon READ soon NOTIFY changed)
  Q_PROPERTY(QString soonText READ soonText NOTIFY changed)
  Q_PROPERTY(QString watchTitle READ watchTitle NOTIFY changed)
  Q_PROPERTY(QString countLine READ countLine NOTIFY changed)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* channels READ channels CONSTANT)

 public:
  explicit SportMatchCenterViewModel(QObject* parent = nullptr);
  explicit SportMatchCenterViewModel(support::state::ProviderContainer& container,
                                     QObject* parent = nullptr);
  ~SportMatchCenterViewModel() override;

  bool open() const { return m_session.has_value(); }
  QString statusText() const { return m_statusText; }
  QColor statusBackground() const { return m_statusBackground; }
  QColor statusColor() const { return m_statusColor; }
  QString league() const;
  QString homeTeam() const;
  QString awayTeam() const;
  QString homeBadge() const;
  QString awayBadge() const;
  QString score() const;
  QString minute() const;
  QString contextLine() const { return m_contextLine; }
  QColor accent() const { return m_accent; }
  bool soon() const { return m_channels.count() == 0; }
  QString soonText() const;
  QString watchTitle() const;
  QString countLine() const;
  ui::RecordListModelBase* channels() { return &m_channels; }
  const ui::RecordListModel<SportHubChannelTileRow>& channelRows() const { return m_channels; }

  // Up and Down between the channel rows: the row to focus, or −1 to leave the key alone.
  Q_INVOKABLE int key(int row, int qtKey) const;
  Q_INVOKABLE void launch(int row);
  // Escape: closes the overlay and asks the tab to focus the item that opened it.
  Q_INVOKABLE void close();

 signals:
  void changed();

 protected:
  void servicesArrived(support::state::ProviderContainer& container) override;

 private:
  void attach(support::state::ProviderContainer& c);
  void rebuild();

  support::state::ProviderContainer* m_c = nullptr;
  std::optional<SportHubMatchCenterSession> m_session;
  std::optional<SportHubEventMatch> m_match;
  QString m_statusText;
  QColor m_statusBackground;
  QColor m_statusColor;
  QString m_contextLine;
  QColor m_accent;
  ui::RecordListModel<SportHubChannelTileRow> m_channels;
  std::vector<support::state::Subscription> m_subscriptions;
  support::LifeToken m_life;
};

}  // namespace tarvio::sports
