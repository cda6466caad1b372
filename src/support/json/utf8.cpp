/*
 * Checks UTF-8 by handing the whole view to simdjson's own validator.
 */
#include "support/json/utf8.h"

#include <simdjson.h>

namespace tarvio::support::json {

bool isValidUtf8(std::string_view bytes) {
  return simdjson::validate_utf8(bytes.data(), bytes.size());
}

}  // namespace tarvio::support::json
