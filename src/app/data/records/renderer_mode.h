#pragma once

#include <optional>
#include <string_view>

namespace tarvio::data {

// The video surface choice. `automatic` is stored as "auto", the others by member name.
enum class RendererMode { automatic, surfaceView, textureView };

inline constexpr RendererMode kRendererModes[] = {
    RendererMode::automatic, RendererMode::surfaceView, RendererMode::textureView};

// "auto", "surfaceView", "textureView".
std::string_view rendererModeToDb(RendererMode mode);
// Exact comparison; any other text, or none, reads as automatic.
RendererMode rendererModeFromDb(std::optional<std::string_view> text);

}  // namespace tarvio::data
