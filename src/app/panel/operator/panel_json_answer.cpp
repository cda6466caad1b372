#include "panel/operator/panel_json_answer.h"

#include "support/json/json_error.h"
#include "support/json/lenient.h"

namespace tarvio::panel {

using support::json::Value;

namespace {

std::optional<std::string> textMember(const Value& body, std::string_view key) {
  const Value v = body[key];
  // A null message or code counts as none, so a fixed text stands in rather than "null".
  if (!body.isObject() || v.isAbsent()) return std::nullopt;
  return support::json::textOf(v);
}

}  // namespace

PanelJsonAnswer PanelJsonAnswer::from(support::http::HttpResponse response) {
  PanelJsonAnswer answer{.response = std::move(response), .json = std::nullopt};
  if (answer.response.declaresJson() && !answer.response.body.isEmpty()) {
    try {
      const QByteArray& b = answer.response.body;
      answer.json = support::json::Document::parse(std::string_view(b.constData(), b.size()));
    } catch (const support::json::JsonError&) {
      // Not JSON after all: the answer is judged without a body.
    }
  }
  return answer;
}

bool PanelJsonAnswer::hasSuccessKey() const {
  return body().isObject() && !body()["success"].isMissing();
}

bool PanelJsonAnswer::succeeded() const { return body()["success"].boolean() == true; }

std::optional<std::string> PanelJsonAnswer::message() const {
  return textMember(body(), "message");
}

std::optional<std::string> PanelJsonAnswer::code() const { return textMember(body(), "code"); }

}  // namespace tarvio::panel
