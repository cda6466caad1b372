#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/json/value.h"
#include "support/json/writer.h"

namespace tarvio::data {

// One movie as the panel lists it (get_vod_streams). The category name is never read from the
// panel: repositories give it with copyWith.
struct VodStream {
  std::int64_t num = 0;
  std::string name{};
  std::string streamType = "movie";
  std::int64_t streamId = 0;
  std::string streamIcon{};  // poster address
  std::string rating{};
  double rating5based = 0;
  std::string tmdb{};  // TMDB id
  std::string trailer{};
  std::int64_t added = 0;  // the panel's time of addition, unconverted
  bool isAdult = false;
  std::string categoryId{};
  std::vector<std::int64_t> categoryIds{};
  std::string containerExtension = "mkv";
  std::optional<std::string> customSid{};
  std::string directSource{};
  std::optional<std::string> categoryName{};

  static VodStream fromJson(const support::json::Value& object);
  // Read back with fromJson it gives an equal record, except that the category name is not read.
  void toJson(support::json::Writer& writer) const;
  std::string toJson() const;
  VodStream copyWith(std::optional<std::string> categoryName = {}) const;

  bool hasPoster() const;
  // `rating` when not empty; else rating5based with one decimal when above 0; else "".
  std::string ratingLabel() const;
  // The year found in the name ("" when none).
  std::string displayYearLabel() const;

  bool operator==(const VodStream&) const = default;
};

std::vector<VodStream> vodStreamListFromJson(const support::json::Value& list);

}  // namespace tarvio::data
