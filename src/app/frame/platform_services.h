#pragma once

#include <functional>

#include <QString>
#include <QVariant>

namespace tarvio::frame {

// The host's native plug-ins as the application code reaches them: one call by channel and
// method with encoded arguments, answering the encoded result. Unset: no plug-ins.
struct PlatformServices {
  std::function<QVariant(const QString& channel, const QString& method, const QVariant& arguments)>
      invoke;
};

}  // namespace tarvio::frame
