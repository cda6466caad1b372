#pragma once

namespace tarvio::frame {

// The start-up stages, in order; the splash shows one status text per stage.
enum class StartupBootStage {
  connectingServers,
  loadingLive,
  loadingMovies,
  loadingSeries,
  finalizing
};

}  // namespace tarvio::frame
