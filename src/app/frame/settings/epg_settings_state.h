#pragma once

#include <optional>
#include <string>

#include "data/records/epg_settings.h"

namespace tarvio::frame {

// The guide settings, the outcome of the last XMLTV address test and the last error.
struct EpgSettingsState {
  data::EpgSettings settings{};
  std::optional<std::string> lastTestResult{};
  std::optional<std::string> error{};
  bool isLoading = false;  // an address test is running

  struct Changes {
    std::optional<data::EpgSettings> settings{};
    std::optional<std::string> lastTestResult{};
    std::optional<std::string> error{};
    bool clearError = false;
    std::optional<bool> isLoading{};
  };
  EpgSettingsState copyWith(Changes changes) const {
    auto next = *this;
    if (changes.settings) next.settings = std::move(*changes.settings);
    if (changes.lastTestResult) next.lastTestResult = std::move(changes.lastTestResult);
    if (changes.clearError) next.error.reset();
    if (changes.error) next.error = std::move(changes.error);
    if (changes.isLoading) next.isLoading = *changes.isLoading;
    return next;
  }
};

}  // namespace tarvio::frame
