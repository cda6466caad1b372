#pragma once

#include <string>
#include <vector>

namespace tarvio::host::win32 {

class EngineEmbedding;

// The host from the project onwards: the window with the engine, then the message loop. 0 after
// the window closed; 1 when the window or the engine cannot be made (no window was shown) or
// the message loop fails.
int runHostMain(EngineEmbedding& embedding, std::vector<std::string> arguments);

}  // namespace tarvio::host::win32
