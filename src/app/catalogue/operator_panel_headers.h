#pragma once

#include <string>

#include "support/http/http_headers.h"

namespace tarvio::catalogue {

// The default headers of the operator panel's JSON API: "Accept" JSON and the application key
// (a secret) as "X-App-Key".
support::http::HttpHeaders operatorPanelHeaders(const std::string& appKey);

// Says once per kind of request that it stays idle for want of the application key.
void logIdleWithoutKey(bool& told, const char* what);

}  // namespace tarvio::catalogue
