#pragma once

#include <QString>

namespace tarvio::ui {

// True on the browse paths where the shell folds the rail to icons: the path (of the location
// read as an address, else the location itself) starts with /live, /movies, /series or /sport.
bool isImmersiveBrowsePath(const QString& location);
// Phone-only behaviours never run here.
bool isMobileTouchTarget(bool isAndroidTv, bool isFireTv);

}  // namespace tarvio::ui
