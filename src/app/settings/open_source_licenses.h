#pragma once

#include <string_view>
#include <vector>

#include <QString>

namespace tarvio::settings {

// The libraries the program ships with, their licences and the licence texts the build installs
// (resources under ":/Tarvio/Settings/licenses/").
class OpenSourceLicenses {
 public:
  struct Library {
    std::string_view name;
    std::string_view licence;
    std::string_view file;  // the installed text's file name
  };

  static const std::vector<Library>& libraries();
  static QString title();
  // The library's installed licence text, empty when the build has none.
  static QString licenceText(const Library& library);
  // The whole page: each library's name and licence, then its text.
  static QString text();
};

}  // namespace tarvio::settings
