/*
 * Tests what kind of thing a path names before opening it, while a path that does not exist goes
 * on to open(), whose error text gives the reason.
 */
#include "input_file.h"

#include <cstdio>

#include <QFileInfo>

namespace tarvio::inspect {

bool openInputFile(const QString& path, QFile& file) {
  const QFileInfo info(path);
  if (info.exists() && !info.isFile()) {
    std::fprintf(stderr, "inspect: %s is not a regular file\n", qPrintable(path));
    return false;
  }
  file.setFileName(path);
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "inspect: cannot read %s: %s\n", qPrintable(path),
                 qPrintable(file.errorString()));
    return false;
  }
  return true;
}

}  // namespace tarvio::inspect
