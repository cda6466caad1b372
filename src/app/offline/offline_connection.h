#pragma once

#include <functional>

namespace tarvio::offline {

// The medium of the device's network as the platform tells it; `other` for a working connection
// whose medium it cannot name.
enum class OfflineConnection { none, wifi, ethernet, mobile, other };

// Asked once before each transfer; the app entry hands over the connectivity plug-in's answer.
using OfflineConnectionProbe = std::function<OfflineConnection()>;

}  // namespace tarvio::offline
