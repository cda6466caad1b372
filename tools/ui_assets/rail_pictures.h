#pragma once

#include <QImage>

namespace tarvio::tools {

// The side rail's two picture icons, `size` square on a transparent ground: a football (it turns,
// so it reads the same at every angle) and a vintage valve radio (it pulses).
QImage drawSportBall(int size);
QImage drawVintageRadio(int size);

}  // namespace tarvio::tools
