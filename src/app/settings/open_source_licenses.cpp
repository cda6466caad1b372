/*
 * Composes the licence page from a fixed library table and texts read from the program's Qt
 * resources. text() walks the table in order and calls licenceText() for each entry; where a text
 * cannot be opened a notice takes its place, so the library and its licence name still show.
 * Nothing is cached, so each call reads the files again.
 */
#include "settings/open_source_licenses.h"

#include <QFile>

#include "support/text/text_functions.h"

namespace tarvio::settings {

namespace {

// Keep in step with the copies in src/app/settings/CMakeLists.txt.
const std::vector<OpenSourceLicenses::Library> kLibraries = {
    {"Qt", "GNU Lesser General Public License v3.0", "qt.txt"},
    {"libmpv", "GNU General Public License v2.0 or later", "libmpv.txt"},
    {"FFmpeg", "GNU General Public License v2.0 or later", "ffmpeg.txt"},
    {"SQLite", "Public domain", "sqlite.txt"},
    {"simdjson", "Apache License 2.0", "simdjson.txt"},
    {"QCoro", "MIT License", "qcoro.txt"},
    {"QtKeychain", "BSD 3-Clause License", "qtkeychain.txt"},
    {"zlib", "zlib License", "zlib.txt"},
    {"libxml2", "MIT License", "libxml2.txt"},
};

}  // namespace

const std::vector<OpenSourceLicenses::Library>& OpenSourceLicenses::libraries() {
  return kLibraries;
}

QString OpenSourceLicenses::title() { return QStringLiteral("Open Source Licenses"); }

QString OpenSourceLicenses::licenceText(const Library& library) {
  QFile file(QStringLiteral(":/Tarvio/Settings/licenses/") +
             support::text::toQString(library.file));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).trimmed();
}

QString OpenSourceLicenses::text() {
  QString page = QStringLiteral(
      "OPEN SOURCE LICENSES\nTarvio Pro\n\n"
      "This program is built with the following libraries, each under "
      "its own licence.\n");
  for (const auto& library : kLibraries) {
    // Both values go to one arg() call, which fills them in a single pass, so a "%2" inside a name
    // would stay as it is.
    page +=
        QStringLiteral("\n\n%1\nLicence: %2\n\n")
            .arg(support::text::toQString(library.name), support::text::toQString(library.licence));
    // A file with only white space counts as absent too, since trimming leaves it empty.
    const QString body = licenceText(library);
    page += body.isEmpty() ? QStringLiteral("The licence text was not installed with this build.")
                           : body;
  }
  return page;
}

}  // namespace tarvio::settings
