/*
 * Shows the stored parental configuration and changes it through the configuration notifier. The
 * provider's states arrive in attach, replace m_state and raise changed(), so the page shows what
 * was stored and not what was clicked. Each action passes the same guard and then runs a static
 * coroutine that sets busy, awaits the notifier and clears busy. Closing the page silences
 * messages but does not stop a change already under way.
 */
#include "settings/parental_settings_view_model.h"

#include <exception>
#include <optional>
#include <utility>

#include <QCoro/QCoroTask>

#include "data/options/stored_text.h"
#include "frame/common/frame_log.h"
#include "frame/parental/parental_providers.h"
#include "frame/parental/request_adult_access.h"
#include "support/state/provider_container.h"
#include "ui/controls/pin_entry_dialogs.h"
#include "ui/controls/snack_messages.h"

namespace tarvio::settings {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kSnackShown = 4s;

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// The length is passed along because a string_view need not end in a null character.
QString stored(std::string_view name) {
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// An empty result means that no PIN was entered, and pinFlow then stops without a change.
QCoro::Task<std::optional<QString>> askPin(const char* title, const char* prompt, bool confirm) {
  auto asking = ui::showPinEntryDialog(text(title), text(prompt), confirm);
  std::optional<QString> pin = co_await std::move(asking);
  co_return pin;
}

}  // namespace

ParentalSettingsViewModel::ParentalSettingsViewModel(QObject* parent) : ScopedViewModel(parent) {}

ParentalSettingsViewModel::ParentalSettingsViewModel(support::state::ProviderContainer& container,
                                                     QObject* parent)
    : ScopedViewModel(container, parent), m_container(&container) {
  attach();
}

void ParentalSettingsViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_container = &container;
  attach();
  // Bindings evaluated before the container came have read default values and must be read again.
  emit changed();
}

ParentalSettingsViewModel::~ParentalSettingsViewModel() = default;

void ParentalSettingsViewModel::attach() {
  if (!m_container) return;
  m_state = m_container->read(frame::parentalConfigProvider);
  // From here on m_shown only turns true. With isLoading going true, false, true, loading() gives
  // true, false, false, so a reload does not hide the rows.
  m_shown = !m_state.isLoading;
  m_config = m_container->listen(frame::parentalConfigProvider,
                                 [this](const auto&, const frame::ParentalConfigState& next) {
                                   m_state = next;
                                   if (!next.isLoading) m_shown = true;
                                   emit changed();
                                 });
}

QString ParentalSettingsViewModel::lockSubtitle() const {
  if (!hasPin()) return text("Setați PIN mai întâi");
  return lockEnabled() ? text("Lock activ") : text("Lock inactiv");
}

QString ParentalSettingsViewModel::pinRowTitle() const {
  return hasPin() ? text("Schimbă PIN") : text("Setează PIN");
}

QString ParentalSettingsViewModel::adultMode() const {
  return stored(data::toStored(m_state.config.adultMode));
}

QString ParentalSettingsViewModel::pinTimeout() const {
  return stored(data::pinTimeoutName(m_state.config.pinTimeout));
}

void ParentalSettingsViewModel::setBusy(bool busy) {
  // An unchanged value raises no signal.
  if (busy == m_busy) return;
  m_busy = busy;
  emit changed();
}

void ParentalSettingsViewModel::snack(const QString& message) const {
  if (present()) ui::SnackMessages::show(message, kSnackShown);
}

void ParentalSettingsViewModel::close() {
  if (m_closed) return;
  // The flag is set before the signal, so a handler that calls close() again returns at once.
  m_closed = true;
  emit closed();
}

void ParentalSettingsViewModel::setLockEnabled(bool enabled) {
  // An action that comes while another change runs is dropped, not queued; the other actions
  // follow the same rule.
  if (!m_container || m_busy || m_closed) return;
  switchLock(Self(this), enabled);
}

void ParentalSettingsViewModel::runPinFlow() {
  if (!m_container || m_busy || m_closed) return;
  pinFlow(Self(this));
}

void ParentalSettingsViewModel::chooseAdultMode(const QString& mode) {
  const auto parsed = data::parseStored<data::AdultContentMode>(mode.toStdString());
  // A text that is no stored mode name parses to nothing and is ignored.
  if (!parsed || !m_container || m_busy || m_closed) return;
  changeSetting(Self(this), {.adultMode = parsed});
}

void ParentalSettingsViewModel::choosePinTimeout(const QString& timeout) {
  if (!m_container || m_busy || m_closed) return;
  // The text is compared with the stored names, so an unknown one matches no member and changes
  // nothing.
  for (const auto member : data::kPinTimeouts) {
    if (stored(data::pinTimeoutName(member)) == timeout) {
      changeSetting(Self(this), {.pinTimeout = member});
    }
  }
}

void ParentalSettingsViewModel::setRequirePinForSettings(bool required) {
  if (!m_container || m_busy || m_closed) return;
  changeSetting(Self(this), {.requirePinForSettings = required});
}

// Static with a QPointer because the page can be destroyed during the await, when a plain this
// would dangle. The pointer has to be checked after each await before it is used.
QCoro::Task<void> ParentalSettingsViewModel::switchLock(Self self, bool enabled) {
  auto* c = self->m_container;
  self->setBusy(true);
  // The text is copied out of the exception so that it can be shown after the check that the page
  // still exists.
  std::optional<QString> failure;
  try {
    auto switching = c->notifier(frame::parentalConfigProvider).setEnabled(enabled);
    co_await std::move(switching);
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  }
  if (!self) co_return;
  if (failure) self->snack(*failure);
  self->setBusy(false);
}

QCoro::Task<void> ParentalSettingsViewModel::pinFlow(Self self) {
  auto* c = self->m_container;
  // Decided once: the branch and the dialog titles stay the same even if a reload changes hasPin()
  // while a dialog is open.
  const bool change = self->hasPin();
  // Only a change asks this, since a first PIN has no old one to get wrong; a yes ends the flow
  // before any dialog.
  if (change && frame::closedAfterWrongPins(*c, frame::GateCaller(self.data()))) co_return;
  std::optional<QString> oldPin;
  if (change) {
    oldPin = co_await askPin("PIN curent", "Introduceți PIN-ul actual", false);
    // A cancelled dialog, a destroyed page and a closed one all end the flow here. The pointer is
    // tested before present(), which needs the object.
    if (!oldPin || !self || !self->present()) co_return;
  }
  const std::optional<QString> pin =
      co_await askPin(change ? "PIN nou" : "Setare PIN", "Alegeți un PIN de 4 cifre", true);
  if (!pin || !self || !self->present()) co_return;
  // Busy starts after the dialogs, so the early returns above have nothing to clear.
  self->setBusy(true);
  try {
    auto& notifier = c->notifier(frame::parentalConfigProvider);
    if (change) {
      auto changing = notifier.changePin(oldPin->toStdString(), pin->toStdString());
      // False means the old PIN did not match, which is an answer to show; a failure to store
      // comes as an exception and is only logged.
      const bool changed = co_await std::move(changing);
      if (!self) co_return;
      self->snack(changed ? text("PIN schimbat") : text("PIN curent incorect"));
    } else {
      auto setting = notifier.setPin(pin->toStdString());
      co_await std::move(setting);
      if (!self) co_return;
      self->snack(text("PIN setat"));
    }
  } catch (const std::exception& e) {
    qCWarning(lcFrameSettings) << "Parental PIN not stored:" << e.what();
  }
  if (self) self->setBusy(false);
}

// Shared by the adult mode, the time-out and the settings PIN switch, each of which fills in just
// its own field.
QCoro::Task<void> ParentalSettingsViewModel::changeSetting(
    Self self, frame::ParentalConfigNotifier::SettingsChange change) {
  auto* c = self->m_container;
  self->setBusy(true);
  try {
    auto updating = c->notifier(frame::parentalConfigProvider).updateSettings(change);
    co_await std::move(updating);
  } catch (const std::exception& e) {
    qCWarning(lcFrameSettings) << "Parental settings not stored:" << e.what();
  }
  // Reached after success and failure alike, so a failed change does not leave the page busy.
  if (self) self->setBusy(false);
}

}  // namespace tarvio::settings
