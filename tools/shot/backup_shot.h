#pragma once

#include <QString>

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::shot {

// The backup page's filled states for the signed-in program: one export (its path shows) and an
// import of a file that is not there (its error shows). False with the reason when the export
// fails.
bool runBackupSteps(support::state::ProviderContainer& container, QString* error);

}  // namespace tarvio::shot
