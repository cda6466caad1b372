#pragma once

#include <optional>
#include <string>

#include "support/http/http_response.h"
#include "support/json/document.h"
#include "support/json/value.h"

namespace tarvio::panel {

// An operator panel answer with its body decoded, when the answer declares JSON and the body
// parses. Move-only (it owns the parsed document).
struct PanelJsonAnswer {
  support::http::HttpResponse response;
  std::optional<support::json::Document> json;

  static PanelJsonAnswer from(support::http::HttpResponse response);

  // The decoded body; missing when there is none.
  support::json::Value body() const { return json ? json->root() : support::json::Value{}; }
  // The body is an object that has "success" (whatever its value).
  bool hasSuccessKey() const;
  // The body is an object whose "success" is true.
  bool succeeded() const;
  // The text form of the body's "message" / "code" when the body is an object that has it.
  std::optional<std::string> message() const;
  std::optional<std::string> code() const;
};

}  // namespace tarvio::panel
