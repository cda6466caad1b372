#pragma once

#include <chrono>
#include <memory>

#include "support/http/http_client.h"
#include "support/http/http_headers.h"

namespace tarvio::catalogue {

// An HTTP client of the content clients: these two time-outs and default headers, the rest as
// the client's defaults.
std::shared_ptr<support::http::HttpClient> makeContentHttpClient(
    std::chrono::milliseconds connectTimeout, std::chrono::milliseconds receiveTimeout,
    support::http::HttpHeaders defaultHeaders = {});

}  // namespace tarvio::catalogue
