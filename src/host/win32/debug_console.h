#pragma once

namespace tarvio::host::win32 {

class EngineEmbedding;

// Opens a console of the process's own and points the standard streams at it.
void openDebugConsole(EngineEmbedding& embedding);

}  // namespace tarvio::host::win32
