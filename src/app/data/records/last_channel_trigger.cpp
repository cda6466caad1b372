/*
 * Converts the trigger to its stored text and back.
 */
#include "data/records/last_channel_trigger.h"

namespace tarvio::data {

std::string_view lastChannelTriggerToDb(LastChannelTrigger trigger) {
  return trigger == LastChannelTrigger::longBack ? "long_back" : "long_ok";
}

// An optional holding none compares unequal to the text, so it reaches the longOk fallback without
// a check of its own.
LastChannelTrigger lastChannelTriggerFromDb(std::optional<std::string_view> text) {
  return text == "long_back" ? LastChannelTrigger::longBack : LastChannelTrigger::longOk;
}

}  // namespace tarvio::data
