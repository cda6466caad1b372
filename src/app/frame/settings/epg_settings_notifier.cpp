/*
 * Loads and saves the guide settings through the DAO and tries out XMLTV addresses, publishing by
 * copyWith() on the current state. A load or save therefore leaves the test fields alone, and a
 * test leaves the settings alone. After each wait the life token is checked before the notifier is
 * touched again.
 */
#include "frame/settings/epg_settings_notifier.h"

#include <utility>

#include <QCoro/QCoroTask>

#include "data/local/synced_table_listener.h"
#include "frame/common/background_load.h"
#include "support/log/redact.h"

namespace tarvio::frame {

EpgSettingsNotifier::EpgSettingsNotifier(std::shared_ptr<data::EpgSettingsDao> dao,
                                         std::shared_ptr<panel::XmltvService> xmltv)
    : StateNotifier(EpgSettingsState{}), m_dao(std::move(dao)), m_xmltv(std::move(xmltv)) {
  // load() lets read errors out, so it is handed to startBackgroundLoad() instead of being
  // dropped.
  startBackgroundLoad(load(), m_life.watch(), "Guide settings");
}

EpgSettingsNotifier::~EpgSettingsNotifier() = default;

QCoro::Task<void> EpgSettingsNotifier::load() {
  support::LifeToken::Watch life = m_life.watch();
  auto dao = m_dao;
  auto settings = co_await dao->getSettings();
  if (life.expired()) co_return;
  setState(state().copyWith({.settings = std::move(settings)}));
}

QCoro::Task<void> EpgSettingsNotifier::save(data::EpgSettings settings) {
  support::LifeToken::Watch life = m_life.watch();
  auto dao = m_dao;
  co_await dao->saveSettings(settings);
  if (life.expired()) co_return;
  data::SyncedTableListener::notify(kSyncedTable);
  setState(state().copyWith({.settings = std::move(settings)}));
}

QCoro::Task<void> EpgSettingsNotifier::testXmltvUrl(std::string url) {
  support::LifeToken::Watch life = m_life.watch();
  auto xmltv = m_xmltv;
  // The old error has to be cleared here: an empty `error` in the last setState() means "no
  // change" to copyWith() and would leave it showing after a successful test.
  setState(state().copyWith({.clearError = true, .isLoading = true}));
  std::optional<std::string> result;
  std::optional<std::string> error;
  try {
    auto listings = co_await xmltv->loadFromUrl(url);
    result = "OK: " + std::to_string(listings->channelCount()) + " canale XMLTV";
  } catch (const std::exception& e) {
    error = "Test URL eșuat: " + support::log::redact(e.what());
  } catch (...) {
    error = "Test URL eșuat: eroare necunoscută";
  }
  if (life.expired()) co_return;
  setState(state().copyWith({.lastTestResult = result, .error = error, .isLoading = false}));
}

}  // namespace tarvio::frame
