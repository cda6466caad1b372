#pragma once

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "frame/settings/user_agent_settings_state.h"
#include "support/state/subscription.h"
#include "ui/controls/tv_text_controller.h"

namespace tarvio::settings {

// The network rows of the settings page: which User-Agent every request and player sends, and
// the custom value's field. The field's text outlives mode changes; while a save runs every
// mode row and the save button are disabled. UI thread only.
class SettingsNetworkViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  // The stored text of the mode: "auto", "tivimate", "exoPlayer", "vlc", "custom".
  Q_PROPERTY(QString mode READ mode NOTIFY changed)
  Q_PROPERTY(bool custom READ custom NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  // "Auto: <the automatic User-Agent> (API + playback)".
  Q_PROPERTY(QString autoLine READ autoLine CONSTANT)
  Q_PROPERTY(QStringList modes READ modes CONSTANT)
  Q_PROPERTY(tarvio::ui::TvTextController* customField READ customField CONSTANT)

 public:
  explicit SettingsNetworkViewModel(QObject* parent = nullptr);
  explicit SettingsNetworkViewModel(support::state::ProviderContainer& container,
                                    QObject* parent = nullptr);
  ~SettingsNetworkViewModel() override;

  QString mode() const;
  bool custom() const { return m_state.mode == data::UserAgentMode::custom; }
  bool saving() const { return m_state.isSaving; }
  bool loaded() const { return m_state.isLoaded; }
  static QString autoLine();
  static QStringList modes();
  ui::TvTextController* customField() { return &m_customField; }

  Q_INVOKABLE static QString modeTitle(const QString& mode);
  Q_INVOKABLE static QString modeSubtitle(const QString& mode);
  // Stores the mode with the stored custom value; ignored while a save runs.
  Q_INVOKABLE void choose(const QString& mode);
  // Stores the field's text, trimmed, as the custom value (blank sends the automatic one).
  Q_INVOKABLE void saveCustom();

 signals:
  void changed();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach();
  void publish();

  support::state::ProviderContainer* m_container = nullptr;
  support::state::Subscription m_watch;
  frame::UserAgentSettingsState m_state;
  ui::TvTextController m_customField;
};

}  // namespace tarvio::settings
