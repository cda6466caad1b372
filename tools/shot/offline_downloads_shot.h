#pragma once

#include <QString>

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::shot {

// The downloads page's three kinds of rows for the signed-in program: a movie saved from the
// test panel, one downloading (at 38 %, 1.5 MB/s on the live map) and one that failed. False
// with the reason when the queue fails.
bool seedOfflineDownloads(support::state::ProviderContainer& container, QString* error);

}  // namespace tarvio::shot
