#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/json/value.h"
#include "support/json/writer.h"

namespace tarvio::data {

// One live channel as the panel lists it (get_live_streams), or a channel other subsystems
// carry in the same shape (a Radio Browser station has streamType "radio_browser").
struct LiveStream {
  std::int64_t num = 0;
  std::string name{};
  std::string streamType = "live";
  std::int64_t streamId = 0;
  std::string streamIcon{};  // logo address
  std::string epgChannelId{};
  std::int64_t added = 0;  // the panel's time of addition, unconverted
  bool isAdult = false;
  std::string categoryId{};
  std::vector<std::int64_t> categoryIds{};
  std::optional<std::string> customSid{};
  bool tvArchive = false;              // the panel keeps an archive for catch-up
  std::int64_t tvArchiveDuration = 0;  // archive days
  std::string directSource{};          // an address the panel gives for the stream itself
  std::optional<std::string> categoryName{};

  // Throws JsonTypeError when a text or list key holds another kind of value.
  static LiveStream fromJson(const support::json::Value& object);
  // The live cache's form; fromJson reads it back to an equal record.
  void toJson(support::json::Writer& writer) const;
  std::string toJson() const;
  LiveStream copyWith(std::optional<std::string> categoryName = {}) const;
  bool hasIcon() const;

  bool operator==(const LiveStream&) const = default;
};

// The channels of a decoded get_live_streams answer, in order; unreadable ones are skipped.
std::vector<LiveStream> liveStreamListFromJson(const support::json::Value& list);

}  // namespace tarvio::data
