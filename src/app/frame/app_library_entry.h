#pragma once

#include <QStringList>

#include "frame/desktop_window.h"
#include "frame/device/platform_services.h"

class QQmlEngine;

extern "C" {
// The entry the application library exports (tarvioAppStart): starts the program in the host's
// engine and window. The window and the services stay the host's and must outlive
// tarvioAppStop(); `done` reports the end of the start, false with a reason when it failed
// (nothing was then shown).
using TarvioAppStart = void (*)(QQmlEngine* engine, tarvio::frame::DesktopWindow* window,
                                const QStringList* arguments,
                                const tarvio::frame::PlatformServices* services,
                                void (*done)(bool ok, const char* error));
// Ends what the entry made, after the host's event loop returned.
using TarvioAppStop = void (*)();
}

namespace tarvio::frame {

// The exported names of the entry and of its end.
inline constexpr char kDefaultAppEntry[] = "tarvioAppStart";
inline constexpr char kAppStopEntry[] = "tarvioAppStop";

}  // namespace tarvio::frame
