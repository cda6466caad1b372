#pragma once

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/options/backend_selection_mode.h"
#include "frame/common/scoped_view_model.h"
#include "support/state/subscription.h"
#include "ui/strings/app_strings.h"

namespace tarvio::frame {
class ObservedBackendSelector;
}

namespace tarvio::settings {

// What the backend controls share (the route selector, the settings page's backend block): the
// adaptive-backend switch, the selection mode, the marked backend and the probing flag, and the
// calls on the preferences and the backend selector. While the selector probes, no mode, backend
// or re-test call reaches it; a failed call is logged. A subclass rebuilds its own rows in
// `rebuildRows` on every change of the preferences or the selector. UI thread only.
class BackendControlsViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(bool adaptiveOn READ adaptiveOn NOTIFY changed)
  Q_PROPERTY(bool switchEnabled READ switchEnabled NOTIFY changed)
  Q_PROPERTY(bool probing READ probing NOTIFY changed)
  // The stored text of the mode: "auto" or "manual".
  Q_PROPERTY(QString selectionMode READ selectionMode NOTIFY changed)
  Q_PROPERTY(bool manualMode READ manualMode NOTIFY changed)
  // The manual choice in manual mode when one is set, else the active backend.
  Q_PROPERTY(QString markedId READ markedId NOTIFY changed)
  Q_PROPERTY(QString switchTitle READ switchTitle NOTIFY changed)
  Q_PROPERTY(QString switchHint READ switchHint NOTIFY changed)
  Q_PROPERTY(QString autoText READ autoText NOTIFY changed)
  Q_PROPERTY(QString manualText READ manualText NOTIFY changed)
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
  Q_PROPERTY(QString refreshText READ refreshText NOTIFY changed)

 public:
  ~BackendControlsViewModel() override;

  bool adaptiveOn() const { return m_adaptiveOn; }
  bool switchEnabled() const { return m_preferencesLoaded; }
  bool probing() const { return m_probing; }
  QString selectionMode() const;
  bool manualMode() const { return m_mode == data::BackendSelectionMode::manual; }
  QString markedId() const { return m_markedId; }
  QString switchTitle() const { return m_strings.adaptiveBackendSelection(); }
  QString switchHint() const { return m_strings.adaptiveBackendSelectionHint(); }
  QString autoText() const { return m_strings.backendSelectionAuto(); }
  QString manualText() const { return m_strings.backendSelectionManual(); }
  QString emptyText() const { return m_strings.backendListEmpty(); }
  QString refreshText() const { return m_strings.backendProbeRefresh(); }

  // Stores the preference (once the preferences have loaded).
  Q_INVOKABLE void setAdaptive(bool on);
  // "auto" or "manual"; nothing while probing.
  Q_INVOKABLE void chooseMode(const QString& mode);
  // The endpoint id of a tile; only in manual mode and not while probing.
  Q_INVOKABLE void chooseBackend(const QString& id);
  // Probes again for the controls' reason (not while probing, and only where offered).
  Q_INVOKABLE void retest();

 signals:
  void changed();

 protected:
  // `retestReason` names the controls' re-test runs to the selector.
  BackendControlsViewModel(const char* retestReason, QObject* parent);
  BackendControlsViewModel(const char* retestReason, support::state::ProviderContainer& container,
                           QObject* parent);

  // Listens to the preferences and the selector (and what `attachMore` adds), then rebuilds.
  void attach();
  void rebuild();
  virtual void attachMore() {}
  // The subclass's rows from the selector's state (none before the selector exists).
  virtual void rebuildRows(const frame::ObservedBackendSelector* selector) = 0;
  virtual bool retestOffered() const { return true; }
  frame::ObservedBackendSelector* selector() const;

  support::state::ProviderContainer* m_container = nullptr;
  ui::AppStrings m_strings;

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  // Awaits a step started on the selector or the preferences; a failure is logged.
  static QCoro::Task<void> run(QCoro::Task<void> step, const char* what);

  const char* m_retestReason;
  support::state::Subscription m_preferences;
  support::state::Subscription m_selector;
  QString m_markedId;
  data::BackendSelectionMode m_mode = data::BackendSelectionMode::automatic;
  bool m_adaptiveOn = false;
  bool m_preferencesLoaded = false;
  bool m_probing = false;
};

}  // namespace tarvio::settings
