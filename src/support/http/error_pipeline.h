#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "support/http/http_error.h"

namespace tarvio::support::http::detail {

// The error interceptors of one client, applied in order to every error it raises.
struct ErrorPipeline {
  std::vector<std::function<std::optional<HttpError>(const HttpError&)>> interceptors;

  HttpError apply(HttpError error) const {
    for (const auto& interceptor : interceptors) {
      if (auto replaced = interceptor(error)) error = std::move(*replaced);
    }
    return error;
  }
};

}  // namespace tarvio::support::http::detail
