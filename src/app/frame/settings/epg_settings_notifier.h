#pragma once

#include <memory>
#include <string>

#include <QCoro/QCoroFwd>

#include "data/local/epg_settings_dao.h"
#include "frame/settings/epg_settings_state.h"
#include "panel/guide/xmltv_service.h"
#include "support/coro/life_token.h"
#include "support/state/state_notifier.h"

namespace tarvio::frame {

// The programme-guide settings, loaded at creation, and the XMLTV address test. UI thread only.
class EpgSettingsNotifier : public support::state::StateNotifier<EpgSettingsState> {
 public:
  static constexpr const char* kSyncedTable = "epg_settings";

  EpgSettingsNotifier(std::shared_ptr<data::EpgSettingsDao> dao,
                      std::shared_ptr<panel::XmltvService> xmltv);
  ~EpgSettingsNotifier() override;

  // Keeps the test result and the error; read errors reach the caller.
  QCoro::Task<void> load();
  // Saves, marks, then publishes; a failed save changes nothing and reaches the caller.
  QCoro::Task<void> save(data::EpgSettings settings);
  // Loads the whole guide once and keeps only the outcome; never fails.
  QCoro::Task<void> testXmltvUrl(std::string url);

 private:
  std::shared_ptr<data::EpgSettingsDao> m_dao;
  std::shared_ptr<panel::XmltvService> m_xmltv;
  support::LifeToken m_life;
};

}  // namespace tarvio::frame
