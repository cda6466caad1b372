#pragma once

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "frame/settings/epg_settings_state.h"
#include "support/state/subscription.h"
#include "ui/controls/tv_text_controller.h"

namespace tarvio::settings {

// The XMLTV rows of the settings page: the address and local path fields (saved together by
// one button, with the refresh time), the address test and its status and error rows, and the
// internet fall-back switch. Every step after an await acts only while the page lives; store
// errors are logged, not shown. UI thread only.
class SettingsGuideSourceViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tarvio::ui::TvTextController* address READ address CONSTANT)
  Q_PROPERTY(tarvio::ui::TvTextController* localPath READ localPath CONSTANT)
  Q_PROPERTY(bool internetFallback READ internetFallback NOTIFY changed)
  // The last test's result and error: empty when there is none (the row is hidden).
  Q_PROPERTY(QString status READ status NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(bool testing READ testing NOTIFY changed)
  Q_PROPERTY(QString addressHint READ addressHint CONSTANT)
  Q_PROPERTY(QString localPathHint READ localPathHint CONSTANT)

 public:
  explicit SettingsGuideSourceViewModel(QObject* parent = nullptr);
  explicit SettingsGuideSourceViewModel(support::state::ProviderContainer& container,
                                        QObject* parent = nullptr);
  ~SettingsGuideSourceViewModel() override;

  ui::TvTextController* address() { return &m_address; }
  ui::TvTextController* localPath() { return &m_localPath; }
  bool internetFallback() const { return m_state.settings.internetEpgEnabled; }
  QString status() const;
  QString error() const;
  bool testing() const { return m_state.isLoading; }
  static QString addressHint();
  static QString localPathHint();

  // Loads the address field's text, trimmed, as XMLTV; the outcome comes as status or error.
  Q_INVOKABLE void testAddress();
  // Stores both fields trimmed (an empty field as an empty text) and now as the refresh time,
  // then says so.
  Q_INVOKABLE void save();
  Q_INVOKABLE void setInternetFallback(bool on);

 signals:
  void changed();

 private:
  using Self = QPointer<SettingsGuideSourceViewModel>;

  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach();
  void publish();
  static QCoro::Task<void> store(Self self, data::EpgSettings settings, bool confirm);

  support::state::ProviderContainer* m_container = nullptr;
  support::state::Subscription m_watch;
  frame::EpgSettingsState m_state;
  ui::TvTextController m_address;
  ui::TvTextController m_localPath;
};

}  // namespace tarvio::settings
