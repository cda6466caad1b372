#pragma once

#include <string>

namespace tarvio::panel {

// The UI texts of the backend and route labels in the chosen interface language (Romanian or
// English; the number labels read the same in every language).
class BackendUiStrings {
 public:
  enum class Language { romanian, english };

  explicit BackendUiStrings(Language language = Language::romanian) : m_language(language) {}

  // The label of a backend id that is not in the list.
  std::string backendNotProbedYet() const;
  // "Proxy - <n>".
  std::string backendProxyNumber(int n) const;
  // "Route - <n>".
  std::string routeNumber(int n) const;

 private:
  Language m_language;
};

}  // namespace tarvio::panel
