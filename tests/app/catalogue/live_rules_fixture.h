#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/live_channel_group_service.h"
#include "data/config/operator_settings.h"
#include "data/records/live_stream.h"

namespace tarvio::catalogue::test {

// The operator settings of live_rules_settings.json (ids in the operator's real form).
const data::OperatorSettings& ruleSettings();

// A live channel row.
data::LiveStream channel(std::int64_t id, std::string name, std::string epgChannelId = "");

// Ids of the settings file, for the expectations.
constexpr const char* kProTvId = "protv.ro";
constexpr const char* kHbo2Id = "hbo2.ro";
constexpr const char* kAntena3CnnId = "antena3cnn.ro";

// Puts the process-wide service in a known state: empty index, compact mode, the ids of the
// settings file (or none), on the operator's panel; no chosen qualities.
class LiveRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(true); }
  void TearDown() override { reset(false); }
  void reset(bool withIds);

 public:
  static std::vector<std::int64_t> ids(const std::vector<data::LiveStream>& streams);

  LiveChannelGroupService& service = LiveChannelGroupService::instance();
  // The same service for the code that keeps its index alive (not owned).
  std::shared_ptr<LiveChannelGroupService> sharedService{std::shared_ptr<void>(), &service};
};

}  // namespace tarvio::catalogue::test
