#pragma once

#include <string_view>
#include <vector>

#include <QString>

namespace tarvio::settings {

// The program's fixed legal texts: the four documents by id (the list's rows and the document
// page read the same table) and the page of open-source licences.
class LegalDocuments {
 public:
  struct Entry {
    std::string_view id;
    std::string_view title;
    std::string_view subtitle;  // the list's subtitle
  };

  // The id of the licence page (reached from the list's last row).
  static constexpr std::string_view kLicensesId = "licenses";

  // The four documents in the list's order.
  static const std::vector<Entry>& documents();
  // The document's title; "Open Source Licenses" for the licence page; "Legal" for any other id.
  static QString titleOf(const QString& id);
  // The document's text without surrounding white space; "Document not found." for an unknown id.
  static QString textOf(const QString& id);
};

}  // namespace tarvio::settings
