/*
 * Normalises a text before parseStored compares it for enums that choose trimmedLowerCase.
 */
#include "data/options/stored_text.h"

#include "support/text/text_functions.h"

namespace tarvio::data::detail {

std::string foldStoredText(std::string_view text) {
  return support::text::lowerAscii(support::text::trimmed(text));
}

}  // namespace tarvio::data::detail
