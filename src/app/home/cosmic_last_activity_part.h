#pragma once

namespace tarvio::home {

// Which hero of the cinematic home's last activity a strip shows.
enum class CosmicLastActivityPart { series, movie };

}  // namespace tarvio::home
