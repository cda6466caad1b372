#pragma once

#include <QFile>
#include <QString>

namespace tarvio::inspect {

// Opens a file input of a command for reading. A path that is not a regular file (a device such
// as /dev/zero, a FIFO, a folder) is refused before it is opened, so no read blocks or never
// ends. On failure the reason is printed and false returned.
bool openInputFile(const QString& path, QFile& file);

}  // namespace tarvio::inspect
