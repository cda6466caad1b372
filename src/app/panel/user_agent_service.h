#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QCoro/QCoroTask>

#include "data/local/app_settings_dao.h"
#include "data/options/user_agent_mode.h"

namespace tarvio::panel {

// The User-Agent header that every panel request, stream resolve, download and player sends.
// Starts in mode automatic; nothing is read until load(). UI thread only.
class UserAgentService {
 public:
  static constexpr std::size_t kMaxCustomLength = 256;
  static constexpr const char* kTiviMate = "TiviMate/5.1.0 (Android TV)";
  static constexpr const char* kExoPlayer = "ExoPlayer";
  static constexpr const char* kVlc = "VLC/3.0.20 LibVLC/3.0.20";
  // Shown when a custom value is refused.
  static constexpr const char* kCustomRefused =
      "User-Agent-ul personalizat poate conține doar caractere ASCII imprimabile (cel mult 256); "
      "se folosește cel automat.";

  // Without a store, one over the process-wide database.
  explicit UserAgentService(data::AppSettingsDao* store = nullptr);
  UserAgentService(const UserAgentService&) = delete;
  UserAgentService& operator=(const UserAgentService&) = delete;

  // Reads the stored choice (after the version read). A stored custom value that is refused
  // leaves the mode automatic; the reason is logged and kept in fallbackMessage().
  QCoro::Task<void> load();
  // Stores the choice (the custom value exactly as given) and applies it. A refused custom value
  // is stored with mode automatic; the returned message says why. None when all went as asked.
  QCoro::Task<std::optional<std::string>> save(std::optional<std::string> customValue,
                                               data::UserAgentMode mode);
  // Sets the mode and the trimmed custom value (none when blank). A custom value that is not
  // printable ASCII or is longer than 256 characters is refused: mode automatic, the message
  // returned.
  std::optional<std::string> applySettings(std::optional<std::string> customValue,
                                           data::UserAgentMode mode);

  // The header text for the current mode.
  std::string resolve() const;
  data::UserAgentMode mode() const { return m_mode; }
  const std::optional<std::string>& customValue() const { return m_customValue; }
  const std::optional<std::string>& fallbackMessage() const { return m_fallbackMessage; }

  // "TARVIOPlayer/" + the application version.
  static std::string tarvioPlayerUserAgent();
  // Reads the application version once per process; a failed or empty read keeps the built-in one.
  static QCoro::Task<void> ensureVersionLoaded();
  // True when the trimmed text may stand in a header: printable ASCII, at most 256 characters.
  static bool isAcceptableCustomValue(std::string_view trimmed);

 private:
  std::unique_ptr<data::AppSettingsDao> m_ownStore;
  data::AppSettingsDao& m_store;
  data::UserAgentMode m_mode = data::UserAgentMode::automatic;
  std::optional<std::string> m_customValue;
  std::optional<std::string> m_fallbackMessage;
};

}  // namespace tarvio::panel
