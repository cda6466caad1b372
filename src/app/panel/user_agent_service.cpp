/*
 * Holds the User-Agent choice and turns it into header text. load() and save() both pass through
 * applySettings, which trims, validates and falls back to automatic, so resolve() can use the
 * fields as they are. The version in the automatic header is shared by the whole process; until
 * ensureVersionLoaded() has run, it is the built-in one.
 */
#include "panel/user_agent_service.h"

#include <algorithm>

#include <QCoreApplication>
#include <QString>

#include "data/app_version.h"
#include "panel/panel_log.h"

namespace tarvio::panel {

namespace {

using data::UserAgentMode;

// Process-wide: the version of the automatic header and whether the platform was asked.
std::string& versionText() {
  static std::string version(data::kAppVersionName);
  return version;
}
bool g_versionLoaded = false;

std::optional<std::string> trimmedOrNone(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  const std::string trimmed = QString::fromStdString(*value).trimmed().toStdString();
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

}  // namespace

// m_ownStore is declared before m_store, so the reference binds to an object that already exists.
UserAgentService::UserAgentService(data::AppSettingsDao* store)
    : m_ownStore(store ? nullptr : std::make_unique<data::AppSettingsDao>()),
      m_store(store ? *store : *m_ownStore) {}

bool UserAgentService::isAcceptableCustomValue(std::string_view trimmed) {
  // Bytes are counted and checked: "é" is two UTF-8 bytes outside 0x20 to 0x7E, and line breaks
  // fail too.
  return trimmed.size() <= kMaxCustomLength &&
         std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

std::optional<std::string> UserAgentService::applySettings(std::optional<std::string> customValue,
                                                           UserAgentMode mode) {
  m_customValue = trimmedOrNone(customValue);
  m_mode = mode;
  m_fallbackMessage.reset();
  // Custom mode without a value is no refusal; resolve() then gives the automatic header. In other
  // modes the value is kept unchecked.
  if (mode == UserAgentMode::custom && m_customValue && !isAcceptableCustomValue(*m_customValue)) {
    m_mode = UserAgentMode::automatic;
    m_customValue.reset();
    m_fallbackMessage = kCustomRefused;
  }
  return m_fallbackMessage;
}

QCoro::Task<void> UserAgentService::load() {
  co_await ensureVersionLoaded();
  const data::UserAgentSettings settings = co_await m_store.getUserAgentSettings();
  if (applySettings(settings.customValue, settings.mode)) {
    qCWarning(lcUserAgent)
        << "stored custom User-Agent refused (not printable ASCII or over 256 characters); "
           "using auto";
  }
}

QCoro::Task<std::optional<std::string>> UserAgentService::save(
    std::optional<std::string> customValue, UserAgentMode mode) {
  const auto trimmed = trimmedOrNone(customValue);
  const bool refused =
      mode == UserAgentMode::custom && trimmed && !isAcceptableCustomValue(*trimmed);
  // Awaited first: if storing throws, the choice in memory stays as it was.
  co_await m_store.saveUserAgentSettings(customValue, refused ? UserAgentMode::automatic : mode);
  // Gets the mode asked for, not the one stored: passing automatic would skip the check and lose
  // the refusal message.
  applySettings(customValue, mode);
  co_return std::optional<std::string>(m_fallbackMessage);  // a copy: QCoro moves lvalues
}

std::string UserAgentService::resolve() const {
  switch (m_mode) {
    case UserAgentMode::tivimate:
      return kTiviMate;
    case UserAgentMode::exoPlayer:
      return kExoPlayer;
    case UserAgentMode::vlc:
      return kVlc;
    case UserAgentMode::custom:
      if (m_customValue) return *m_customValue;
      break;
    case UserAgentMode::automatic:
      break;
  }
  return tarvioPlayerUserAgent();
}

std::string UserAgentService::tarvioPlayerUserAgent() { return "TARVIOPlayer/" + versionText(); }

QCoro::Task<void> UserAgentService::ensureVersionLoaded() {
  if (g_versionLoaded) co_return;
  // Set before the read, so an empty version is not asked for again.
  g_versionLoaded = true;
  const QString version = QCoreApplication::applicationVersion().trimmed();
  if (!version.isEmpty()) versionText() = version.toStdString();
}

}  // namespace tarvio::panel
