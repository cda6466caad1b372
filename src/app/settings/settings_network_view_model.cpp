/*
 * Lets the settings page show and change the User-Agent choice held by its provider. The kRows
 * table is the common source for the list of modes, their titles and subtitles, and the check on a
 * mode text coming from QML. State arrives through a listener that copies it into m_state and
 * publishes it, while choose() and saveCustom() start a save in the notifier without waiting for
 * it. Both go through logged(), which takes care of errors.
 */
#include "settings/settings_network_view_model.h"

#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include <QLoggingCategory>

#include "data/options/user_agent_mode.h"
#include "frame/settings/settings_providers.h"
#include "frame/settings/user_agent_settings_notifier.h"
#include "panel/user_agent_service.h"
#include "settings/stored_option_texts.h"
#include "support/state/provider_container.h"

namespace tarvio::settings {

namespace {

// The guide source page's category has the same name, so a logging rule for "Settings" governs
// both.
Q_LOGGING_CATEGORY(lcSettingsNetwork, "Settings")

using data::UserAgentMode;

// One selectable mode with its texts, which are literals or constants and so need no owner.
struct ModeRow {
  UserAgentMode mode;
  const char* title;
  // The custom row holds a fixed description instead, as its header value is the user's own.
  const char* subtitle;  // the header the mode sends; none: the automatic User-Agent
};
// The order here is the order modes() returns. A mode left out of the table could not be picked,
// because rowOf() finds no row and choose() then does nothing.
constexpr ModeRow kRows[] = {
    {UserAgentMode::automatic, "Auto", nullptr},
    {UserAgentMode::tivimate, "TiviMate", panel::UserAgentService::kTiviMate},
    {UserAgentMode::exoPlayer, "ExoPlayer", panel::UserAgentService::kExoPlayer},
    {UserAgentMode::vlc, "VLC", panel::UserAgentService::kVlc},
    {UserAgentMode::custom, "Custom", "String definit de utilizator"},
};

// Null means either that the text is no stored mode or that the mode has no row. The pointer leads
// into the constant table, so it stays valid.
const ModeRow* rowOf(const QString& mode) {
  const auto parsed = data::parseStored<UserAgentMode>(mode.toStdString());
  if (!parsed) return nullptr;
  for (const ModeRow& row : kRows) {
    if (row.mode == *parsed) return &row;
  }
  return nullptr;
}

QString automaticUserAgent() {
  return QString::fromStdString(panel::UserAgentService::tarvioPlayerUserAgent());
}

// A store error is not shown on the page (the notifier has put the old choice back).
QCoro::Task<void> logged(QCoro::Task<void> save) {
  // Callers drop the returned task, so a failure has to be dealt with here; nobody else awaits it.
  try {
    co_await std::move(save);
  } catch (const std::exception& error) {
    qCWarning(lcSettingsNetwork) << "User-Agent not saved:" << error.what();
  }
}

}  // namespace

SettingsNetworkViewModel::SettingsNetworkViewModel(QObject* parent) : ScopedViewModel(parent) {}

SettingsNetworkViewModel::SettingsNetworkViewModel(support::state::ProviderContainer& container,
                                                   QObject* parent)
    : ScopedViewModel(container, parent), m_container(&container) {
  attach();
}

SettingsNetworkViewModel::~SettingsNetworkViewModel() = default;

void SettingsNetworkViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_container = &container;
  attach();
}

void SettingsNetworkViewModel::attach() {
  m_state = m_container->read(frame::userAgentSettingsProvider);
  m_watch = m_container->listen(frame::userAgentSettingsProvider,
                                [this](const auto&, const frame::UserAgentSettingsState& next) {
                                  m_state = next;
                                  publish();
                                });
  // Loading starts after the listener is set, so the loaded state reaches m_state through it. The
  // publish() below shows the state as it was read above.
  if (!m_state.isLoaded) logged(m_container->notifier(frame::userAgentSettingsProvider).load());
  publish();
}

// The field is filled only in custom mode, so a stored custom value first appears once that mode
// is active.
void SettingsNetworkViewModel::publish() {
  // The stored custom value fills an empty field; typed text is never overwritten.
  if (m_state.isLoaded && custom() && m_customField.text().isEmpty() && m_state.customValue &&
      !m_state.customValue->empty()) {
    m_customField.setText(QString::fromStdString(*m_state.customValue));
  }
  emit changed();
}

QString SettingsNetworkViewModel::mode() const { return storedOptionText(m_state.mode); }

QString SettingsNetworkViewModel::autoLine() {
  return QStringLiteral("Auto: ") + automaticUserAgent() + QStringLiteral(" (API + playback)");
}

QStringList SettingsNetworkViewModel::modes() {
  QStringList all;
  for (const ModeRow& row : kRows) all.append(storedOptionText(row.mode));
  return all;
}

QString SettingsNetworkViewModel::modeTitle(const QString& mode) {
  const ModeRow* row = rowOf(mode);
  return row ? QString::fromUtf8(row->title) : QString();
}

QString SettingsNetworkViewModel::modeSubtitle(const QString& mode) {
  const ModeRow* row = rowOf(mode);
  if (!row) return {};
  // For example, "vlc" gives the kVlc constant, while "auto" has a null subtitle and gets the
  // User-Agent worked out at the time of the call.
  return row->subtitle ? QString::fromUtf8(row->subtitle) : automaticUserAgent();
}

void SettingsNetworkViewModel::choose(const QString& mode) {
  const ModeRow* row = rowOf(mode);
  // A choice made during a save is dropped, not queued. An unknown mode text ends here too.
  if (!m_container || !row || saving()) return;
  // m_state is not touched: the page shows the new mode when the listener delivers it.
  logged(m_container->notifier(frame::userAgentSettingsProvider).setMode(row->mode));
}

void SettingsNetworkViewModel::saveCustom() {
  if (!m_container || saving()) return;
  // A blank field becomes an empty text and is still passed on, so the custom value can be
  // cleared.
  const std::string value = m_customField.text().trimmed().toStdString();
  logged(m_container->notifier(frame::userAgentSettingsProvider).setCustomValue(value));
}

}  // namespace tarvio::settings
