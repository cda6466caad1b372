/*
 * Resets the process-wide channel service around each test and builds the tests' inputs, with the
 * operator settings read once and shared, so that a test starts from the same state whatever ran
 * before it.
 */
#include "app/catalogue/live_rules_fixture.h"

#include "catalogue/live_quality_preferences.h"

namespace tarvio::catalogue::test {

const data::OperatorSettings& ruleSettings() {
  // Loaded on the first call and kept, so the returned reference stays valid between tests.
  static const data::OperatorSettings settings =
      data::OperatorSettings::loadFile(QStringLiteral(TARVIO_LIVE_RULES_SETTINGS));
  return settings;
}

data::LiveStream channel(std::int64_t id, std::string name, std::string epgChannelId) {
  return data::LiveStream{.num = id,
                          .name = std::move(name),
                          .streamId = id,
                          .epgChannelId = std::move(epgChannelId),
                          .categoryId = "1"};
}

void LiveRulesTest::reset(bool withIds) {
  service.clear();
  service.setListMode(data::LiveListMode::compact);
  service.setTables(withIds ? LiveChannelTables::fromIds(ruleSettings().liveEpgIds)
                            : LiveChannelTables{});
  // The panel flag follows withIds, so a reset without ids drops the tables, flag and logo host
  // together.
  service.setOnOperatorPanel(withIds);
  service.setLogoImageHost(withIds ? ruleSettings().liveLogoImageHost : "");
  service.qualityPreferences().clear();
}

std::vector<std::int64_t> LiveRulesTest::ids(const std::vector<data::LiveStream>& streams) {
  std::vector<std::int64_t> out;
  for (const auto& s : streams) out.push_back(s.streamId);
  return out;
}

}  // namespace tarvio::catalogue::test
