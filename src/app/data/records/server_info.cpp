#include "data/records/server_info.h"

#include "support/json/lenient.h"

namespace tarvio::data {

ServerInfo ServerInfo::fromJson(const support::json::Value& v) {
  namespace json = support::json;
  ServerInfo info;
  info.url = json::optionalText(v, "url");
  info.serverProtocol = json::optionalText(v, "server_protocol");
  info.timezone = json::optionalText(v, "timezone");
  info.timeNow = json::optionalText(v, "time_now");
  // port, https_port, rtmp_port and process are accepted as any value, timestamp_now leniently.
  return info;
}

}  // namespace tarvio::data
