#pragma once

#include <QImage>

namespace tarvio::tools {

// The cinema and live panes' backdrop: a dim violet-and-teal nebula with amber cores, dust lanes
// and stars on near-black, painted from seeded noise (the same pixels on every build).
QImage drawNebula(int width, int height);

}  // namespace tarvio::tools
