#pragma once

namespace tarvio::frame {

// What the home's last activity offers; the continue picks give only the first two.
enum class HomeLastActivityKind { continueMovie, continueSeries, lastLive, lastRadio };

}  // namespace tarvio::frame
