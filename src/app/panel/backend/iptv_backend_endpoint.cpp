/*
 * Reads streaming backends from JSON, filters and deduplicates them, and writes them back as JSON.
 * Each list-building path applies the same two tests: isUsableHost() judges the bare host name
 * from hostKey(), then baseUrl() gives the key under which a repeated address is dropped. The
 * first entry with an address wins, so input order matters. The stored host stays as given apart
 * from trimming; the normalised address is computed again on each call.
 */
#include "panel/backend/iptv_backend_endpoint.h"

#include <algorithm>
#include <set>

#include <QString>

#include "data/config/operator_settings.h"
#include "support/json/document.h"
#include "support/json/json_error.h"
#include "support/json/lenient.h"
#include "support/text/text_functions.h"

namespace tarvio::panel {

namespace json = support::json;

namespace {

std::string_view withoutScheme(std::string_view host) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (host.starts_with(scheme)) return host.substr(scheme.size());
  }
  return host;
}

// Without c in the text, find() gives npos and the whole text comes back.
std::string_view before(std::string_view text, char c) { return text.substr(0, text.find(c)); }

}  // namespace

IptvBackendEndpoint IptvBackendEndpoint::primary(std::string serverUrl) {
  return {"primary", std::move(serverUrl), "Primary", 0};
}

std::string IptvBackendEndpoint::baseUrl() const {
  std::string text = support::text::trimmed(host);
  if (!text.starts_with("http://") && !text.starts_with("https://")) text = "https://" + text;
  QUrl url(QString::fromStdString(text));
  // Text that does not parse to a URL with a host comes back trimmed and with its scheme, but
  // otherwise not normalised.
  if (!url.isValid() || url.host().isEmpty()) return text;
  // A path "/api//" becomes "/api", and a lone "/" becomes empty, so spellings that differ only in
  // trailing slashes share one address in the duplicate checks.
  QString path = url.path();
  while (path.endsWith('/')) path.chop(1);
  url.setPath(path);
  return url.toString(QUrl::FullyEncoded).toStdString();
}

QUrl IptvBackendEndpoint::uri() const { return QUrl(QString::fromStdString(baseUrl())); }

std::string IptvBackendEndpoint::displayLabel() const {
  const std::string t = label ? support::text::trimmed(*label) : std::string();
  return t.empty() ? id : t;
}

IptvBackendEndpoint IptvBackendEndpoint::fromJson(const json::Value& v) {
  IptvBackendEndpoint e;
  e.id = support::text::trimmed(json::optionalText(v, "id").value_or(""));
  // The search stops at the first key that gives text, even blank text; the later keys are then
  // not tried.
  for (std::string_view key : {"host", "url", "server"}) {
    if (auto address = json::optionalText(v, key)) {
      e.host = support::text::trimmed(*address);
      break;
    }
  }
  // Must follow the address loop, because the substitute id is cut from the host.
  if (e.id.empty()) e.id = idFromHost(e.host);
  e.label = json::optionalText(v, "label");
  e.priority = json::asInt(v, "priority");
  return e;
}

std::vector<IptvBackendEndpoint> IptvBackendEndpoint::listFromJson(const json::Value& value) {
  std::vector<IptvBackendEndpoint> out;
  std::set<std::string> seen;
  for (const json::Value element : value.elements()) {
    if (!element.isObject()) continue;
    IptvBackendEndpoint e = fromJson(element);
    // Tested before the address is recorded in seen, so a rejected entry never blocks a later one.
    if (e.host.empty() || !isUsableHost(e.host)) continue;
    if (!seen.insert(e.baseUrl()).second) continue;
    out.push_back(std::move(e));
  }
  return out;
}

void IptvBackendEndpoint::writeJson(json::Writer& w) const {
  w.beginObject().field("id", id).field("host", host);
  if (label) w.field("label", *label);
  w.field("priority", priority).endObject();
}

std::string IptvBackendEndpoint::toJson() const {
  json::Writer w;
  writeJson(w);
  return w.take();
}

std::string IptvBackendEndpoint::encodeList(const std::vector<IptvBackendEndpoint>& endpoints) {
  json::Writer w;
  w.beginArray();
  for (const auto& e : endpoints) e.writeJson(w);
  w.endArray();
  return w.take();
}

std::vector<IptvBackendEndpoint> IptvBackendEndpoint::decodeList(
    std::optional<std::string_view> text) {
  if (!text || support::text::trimmed(*text).empty()) return {};
  try {
    const auto doc = json::Document::parse(*text);
    return listFromJson(doc.root());
  } catch (const json::JsonError&) {
    return {};
  }
}

// The scheme has to go first: cutting at '/' or ':' before that would leave only "https:" or
// "https". "TV1.Host:8080/x" gives "tv1.host".
std::string IptvBackendEndpoint::hostKey(std::string_view host) {
  return QString::fromStdString(
             support::text::trimmed(before(before(withoutScheme(host), '/'), ':')))
      .toLower()
      .toStdString();
}

bool IptvBackendEndpoint::isUsableHost(std::string_view host) {
  const std::string key = hostKey(host);
  const auto& excluded = excludedHosts();
  // The comparison is exact and the key is lower case, so an excluded name containing capitals
  // would never match.
  return !key.empty() && std::find(excluded.begin(), excluded.end(), key) == excluded.end();
}

// "cdn1.host:8080/x" gives "cdn1". A name without a dot keeps its port: "box:8080" stays
// "box:8080".
std::string IptvBackendEndpoint::idFromHost(std::string_view host) {
  const std::string_view authority = before(withoutScheme(host), '/');
  if (authority.empty()) return "default";
  return std::string(before(authority, '.'));
}

std::vector<IptvBackendEndpoint> IptvBackendEndpoint::dedupeWithPrimary(
    std::string_view serverUrl, const std::vector<IptvBackendEndpoint>& endpoints) {
  std::vector<IptvBackendEndpoint> out;
  std::set<std::string> seen;
  const auto offer = [&](const IptvBackendEndpoint& e) {
    if (e.host.empty() || !isUsableHost(e.host)) return;
    if (seen.insert(e.baseUrl()).second) out.push_back(e);
  };
  // Offered first, so when the given list repeats the server's address, the entry with id
  // "primary" is the one kept.
  if (!support::text::trimmed(serverUrl).empty()) offer(primary(std::string(serverUrl)));
  for (const auto& e : endpoints) offer(e);
  return out;
}

const std::vector<std::string>& IptvBackendEndpoint::excludedHosts() {
  return data::OperatorSettings::current().excludedBackendHosts;
}

}  // namespace tarvio::panel
