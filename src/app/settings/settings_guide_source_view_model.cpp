/*
 * Connects the guide source rows to the EPG settings provider. Each state the provider sends is
 * copied into m_state and published, which fills empty fields and emits changed(). Edits go the
 * other way: a copy of the current settings is altered and handed to store(), which awaits the
 * save. The page can close during that wait, so store() holds it through a QPointer.
 */
#include "settings/settings_guide_source_view_model.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include <QCoro/QCoroTask>

#include <QLoggingCategory>

#include "frame/settings/app_preferences_provider.h"
#include "frame/settings/epg_settings_notifier.h"
#include "frame/settings/settings_providers.h"
#include "frame/startup/startup_providers.h"
#include "support/state/provider_container.h"
#include "support/time/clock.h"
#include "ui/controls/snack_messages.h"

namespace tarvio::settings {

namespace {

Q_LOGGING_CATEGORY(lcSettingsGuide, "Settings")

constexpr std::chrono::milliseconds kSnackShown{2000};

QString textOf(const std::optional<std::string>& value) {
  return value ? QString::fromStdString(*value) : QString();
}

// A stored value fills an empty field; typed text is never overwritten.
void prefill(ui::TvTextController& field, const std::optional<std::string>& stored) {
  // Emptiness is the only test, and publish() runs on each state change. A field the user has
  // cleared but not yet saved is therefore filled again from the stored value at the next change.
  if (field.text().isEmpty() && stored && !stored->empty()) {
    field.setText(QString::fromStdString(*stored));
  }
}

}  // namespace

SettingsGuideSourceViewModel::SettingsGuideSourceViewModel(QObject* parent)
    : ScopedViewModel(parent) {}

SettingsGuideSourceViewModel::SettingsGuideSourceViewModel(
    support::state::ProviderContainer& container, QObject* parent)
    : ScopedViewModel(container, parent), m_container(&container) {
  attach();
}

SettingsGuideSourceViewModel::~SettingsGuideSourceViewModel() = default;

void SettingsGuideSourceViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_container = &container;
  attach();
}

void SettingsGuideSourceViewModel::attach() {
  // The state is read once here because the listener is there for later changes; the publish() at
  // the end shows this first state.
  m_state = m_container->read(frame::epgSettingsProvider);
  m_watch = m_container->listen(frame::epgSettingsProvider,
                                [this](const auto&, const frame::EpgSettingsState& next) {
                                  // m_state has to be replaced before publish(), which reads the
                                  // stored texts from it, as do the getters that run on changed().
                                  m_state = next;
                                  publish();
                                });
  publish();
}

void SettingsGuideSourceViewModel::publish() {
  prefill(m_address, m_state.settings.xmltvUrl);
  prefill(m_localPath, m_state.settings.xmltvLocalPath);
  emit changed();
}

QString SettingsGuideSourceViewModel::status() const { return textOf(m_state.lastTestResult); }
QString SettingsGuideSourceViewModel::error() const { return textOf(m_state.error); }

QString SettingsGuideSourceViewModel::addressHint() {
  return QStringLiteral("https://example.com/epg.xml.gz");
}

QString SettingsGuideSourceViewModel::localPathHint() {
  return QStringLiteral("/storage/emulated/0/Download/epg.xml.gz");
}

void SettingsGuideSourceViewModel::testAddress() {
  // A view model made without a container has nothing to call until servicesArrived() supplies
  // one.
  if (!m_container) return;
  m_container->notifier(frame::epgSettingsProvider)
      .testXmltvUrl(m_address.text().trimmed().toStdString());
}

void SettingsGuideSourceViewModel::save() {
  if (!m_container) return;
  // Starts from the whole current settings, so values this button does not edit, such as the
  // internet fall-back flag, are stored unchanged.
  data::EpgSettings next = m_state.settings;
  next.xmltvUrl = m_address.text().trimmed().toStdString();
  next.xmltvLocalPath = m_localPath.text().trimmed().toStdString();
  // The time comes from the clock provider and not from the system directly, so a container with
  // another clock decides it.
  next.lastXmltvRefreshAt = m_container->read(frame::clockProvider)->nowMs();
  store(Self(this), std::move(next), true);
}

void SettingsGuideSourceViewModel::setInternetFallback(bool on) {
  if (!m_container) return;
  data::EpgSettings next = m_state.settings;
  next.internetEpgEnabled = on;
  // No confirmation is asked for here, so the message about saved settings belongs to the save
  // button alone.
  store(Self(this), std::move(next), false);
}

// Static, with self and the settings passed by value: the coroutine keeps its own copies, and
// nothing in it goes through an implicit this that may be gone after the await.
QCoro::Task<void> SettingsGuideSourceViewModel::store(Self self, data::EpgSettings settings,
                                                      bool confirm) {
  support::state::ProviderContainer* c = self->m_container;
  // The message text is fetched before the await, so neither the page nor the container is needed
  // for it afterwards.
  const QString saved = c->read(frame::appStringsProvider).epgSettingsSaved();
  try {
    co_await c->notifier(frame::epgSettingsProvider).save(std::move(settings));
  } catch (const std::exception& e) {
    qCWarning(lcSettingsGuide) << "guide settings not saved:" << e.what();
    // Leaving here keeps the success message from showing after a failed save.
    co_return;
  }
  // self turns null when the page is destroyed during the save. The settings are stored by then;
  // only the message is dropped.
  if (self && confirm) ui::SnackMessages::show(saved, kSnackShown);
}

}  // namespace tarvio::settings
