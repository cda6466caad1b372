#pragma once

namespace tarvio::frame {

// What the continue card offers: an episode of a series or a movie.
enum class HomeHeroKind { series, movie };

}  // namespace tarvio::frame
