/*
 * Maps the renderer choice to its stored text and back, with automatic as the fallback in both
 * directions.
 */
#include "data/records/renderer_mode.h"

namespace tarvio::data {

std::string_view rendererModeToDb(RendererMode mode) {
  switch (mode) {
    case RendererMode::surfaceView:
      return "surfaceView";
    case RendererMode::textureView:
      return "textureView";
    case RendererMode::automatic:
      // Shares the final return with values outside the enum.
      break;
  }
  return "auto";
}

RendererMode rendererModeFromDb(std::optional<std::string_view> text) {
  // An empty optional equals no text, so a missing value fails both tests and reads as automatic.
  if (text == "surfaceView") return RendererMode::surfaceView;
  if (text == "textureView") return RendererMode::textureView;
  return RendererMode::automatic;
}

}  // namespace tarvio::data
