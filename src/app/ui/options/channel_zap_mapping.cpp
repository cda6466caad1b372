/*
 * Converts the zap direction to its stored text and back through one table.
 */
#include "ui/options/channel_zap_mapping.h"

#include "ui/options/option_texts.h"

namespace tarvio::ui {

namespace {

constexpr std::array<StoredText<ChannelZapMapping>, 2> kTexts{{
    {ChannelZapMapping::standard, "standard"},
    {ChannelZapMapping::inverted, "inverted"},
}};

}  // namespace

std::string_view channelZapMappingToDb(ChannelZapMapping mapping) {
  return storedTextOf(kTexts, mapping);
}

ChannelZapMapping channelZapMappingFromDb(std::optional<std::string_view> text) {
  // Inverted is the fallback although standard comes first in the enum, so "Standard" with a
  // capital reads as inverted.
  return memberOfText(kTexts, text).value_or(ChannelZapMapping::inverted);
}

}  // namespace tarvio::ui
