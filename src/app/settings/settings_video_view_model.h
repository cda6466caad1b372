#pragma once

#include <optional>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "data/options/decoder_mode.h"
#include "data/options/playback_options.h"
#include "data/options/renderer_mode.h"
#include "frame/common/scoped_view_model.h"
#include "frame/settings/tv_settings_state.h"
#include "playback/native_playback_bridges.h"
#include "support/state/subscription.h"

namespace tarvio::settings {

// The video pipeline block of the settings page: five cycling rows over the account's TV
// settings (decoder, renderer, HDR, Dolby Vision, display refresh matching) and the pipeline
// information the playback layer reports. A field is named "decoder", "renderer", "hdr",
// "dolbyVision" or "displayRefresh"; its values are their stored texts. Every change goes
// through the TV settings notifier, then the information is fetched again. UI thread only.
class SettingsVideoViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  // The rows are disabled until the TV settings have loaded.
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(QString decoder READ decoder NOTIFY changed)
  Q_PROPERTY(QString renderer READ renderer NOTIFY changed)
  Q_PROPERTY(QString hdr READ hdr NOTIFY changed)
  Q_PROPERTY(QString dolbyVision READ dolbyVision NOTIFY changed)
  Q_PROPERTY(QString displayRefresh READ displayRefresh NOTIFY changed)
  Q_PROPERTY(QString pipelineTitle READ pipelineTitle NOTIFY changed)
  Q_PROPERTY(QString pipelineSubtitle READ pipelineSubtitle NOTIFY changed)

 public:
  explicit SettingsVideoViewModel(QObject* parent = nullptr);
  explicit SettingsVideoViewModel(support::state::ProviderContainer& container,
                                  QObject* parent = nullptr);
  ~SettingsVideoViewModel() override;

  bool loading() const { return m_state.isLoading; }
  QString decoder() const;
  QString renderer() const;
  QString hdr() const;
  QString dolbyVision() const;
  QString displayRefresh() const;
  QString pipelineTitle() const;
  QString pipelineSubtitle() const;

  // The labels of the values, as the rows show them.
  static QString labelFor(data::DecoderMode value);
  static QString labelFor(data::RendererMode value);
  static QString labelFor(data::HdrPlaybackMode value);
  static QString labelFor(data::DolbyVisionMode value);
  static QString labelFor(data::DisplayRefreshMatchMode value);

  // The field's values in row order, and the label of one (its text when it is no value).
  Q_INVOKABLE static QStringList valuesOf(const QString& field);
  Q_INVOKABLE static QString labelOf(const QString& field, const QString& value);
  // Stores the field's new value (nothing while loading or for an unknown value).
  Q_INVOKABLE void change(const QString& field, const QString& value);
  Q_INVOKABLE void refreshDiagnostics();

 signals:
  void changed();

 private:
  using Self = QPointer<SettingsVideoViewModel>;

  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach();
  static QCoro::Task<void> fetch(Self self);
  static QCoro::Task<void> update(Self self, data::TvExperienceSettings settings);

  support::state::ProviderContainer* m_container = nullptr;
  support::state::Subscription m_settings;
  frame::TvSettingsState m_state;
  std::optional<playback::VideoPipelineDiagnostics> m_diagnostics;
};

}  // namespace tarvio::settings
