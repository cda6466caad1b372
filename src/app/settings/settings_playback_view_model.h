#pragma once

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "frame/settings/alphabetical_sort_notifier.h"
#include "frame/settings/tv_settings_state.h"
#include "support/state/subscription.h"

namespace tarvio::settings {

// The TV experience, picture format and playback rows of the settings page over the account's
// TV settings (every change a copy with one field replaced), and the alphabetical sort, whose
// change reloads the catalogue lists. UI thread only.
class SettingsPlaybackViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  // Grows with every change: bindings over valueOf() read it to follow the values.
  Q_PROPERTY(int revision READ revision NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool channelPreview READ channelPreview NOTIFY changed)
  Q_PROPERTY(bool homeLastActivity READ homeLastActivity NOTIFY changed)
  Q_PROPERTY(QString homeLastActivitySubtitle READ homeLastActivitySubtitle NOTIFY changed)
  Q_PROPERTY(bool preferHls READ preferHls NOTIFY changed)
  Q_PROPERTY(bool autoStreamRecovery READ autoStreamRecovery NOTIFY changed)
  Q_PROPERTY(bool alphaSort READ alphaSort NOTIFY changed)
  Q_PROPERTY(bool alphaSortLoaded READ alphaSortLoaded NOTIFY changed)

 public:
  explicit SettingsPlaybackViewModel(QObject* parent = nullptr);
  explicit SettingsPlaybackViewModel(support::state::ProviderContainer& container,
                                     QObject* parent = nullptr);
  ~SettingsPlaybackViewModel() override;

  int revision() const { return m_revision; }
  bool loading() const { return m_state.isLoading; }
  bool channelPreview() const { return m_state.settings.channelPreviewEnabled; }
  bool homeLastActivity() const { return m_state.settings.cosmicHeroIdleDockEnabled; }
  QString homeLastActivitySubtitle() const;
  bool preferHls() const { return m_state.settings.preferHls; }
  bool autoStreamRecovery() const { return m_state.settings.autoStreamRecovery; }
  bool alphaSort() const { return m_sort.enabled; }
  bool alphaSortLoaded() const { return m_sort.isLoaded; }

  // The cycling rows: "lastChannelTrigger", "channelZapMapping", "aspectRatio",
  // "recoveryTimeout", "recoveryMode", "decoder", "renderer", "streamPreference",
  // "bufferProfile", "audioOutput", "playbackSpeed". Values are stored texts (numbers for the
  // time-out and the speed).
  Q_INVOKABLE static QStringList valuesOf(const QString& field);
  Q_INVOKABLE static QString labelOf(const QString& field, const QString& value);
  // The field's current value; changes with changed().
  Q_INVOKABLE QString valueOf(const QString& field) const;
  Q_INVOKABLE void change(const QString& field, const QString& value);
  // "channelPreview", "homeLastActivity", "preferHls", "autoStreamRecovery".
  Q_INVOKABLE void setSwitch(const QString& field, bool on);
  Q_INVOKABLE void setAlphaSort(bool on);

 signals:
  void changed();

 private:
  using Self = QPointer<SettingsPlaybackViewModel>;

  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach();
  void update(const data::TvExperienceSettings::Changes& changes);
  void publish();
  static QCoro::Task<void> sortChange(Self self, bool on);

  support::state::ProviderContainer* m_container = nullptr;
  support::state::Subscription m_settingsWatch;
  support::state::Subscription m_sortWatch;
  frame::TvSettingsState m_state;
  frame::AlphabeticalSortState m_sort;
  int m_revision = 0;
};

}  // namespace tarvio::settings
