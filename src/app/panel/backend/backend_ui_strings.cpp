/*
 * Builds the labels from the language fixed at construction; only the not-probed text depends on
 * it, Romanian being the fallback branch.
 */
#include "panel/backend/backend_ui_strings.h"

namespace tarvio::panel {

std::string BackendUiStrings::backendNotProbedYet() const {
  return m_language == Language::english ? "Not probed yet" : "Netestat încă";
}

std::string BackendUiStrings::backendProxyNumber(int n) const {
  return "Proxy - " + std::to_string(n);
}

std::string BackendUiStrings::routeNumber(int n) const { return "Route - " + std::to_string(n); }

}  // namespace tarvio::panel
