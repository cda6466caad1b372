/*
 * Builds the operator panel's request headers and logs a missing key once.
 */
#include "catalogue/operator_panel_headers.h"

#include "catalogue/content_clients_log.h"

namespace tarvio::catalogue {

support::http::HttpHeaders operatorPanelHeaders(const std::string& appKey) {
  support::http::HttpHeaders headers;
  headers.set("Accept", "application/json");
  headers.set("X-App-Key", QByteArray::fromStdString(appKey));
  return headers;
}

void logIdleWithoutKey(bool& told, const char* what) {
  // The caller owns the flag, so a fresh or reset flag brings the message back.
  if (told) return;
  told = true;
  qCInfo(lcOperatorContent).noquote() << what << "stay idle: no application key set";
}

}  // namespace tarvio::catalogue
