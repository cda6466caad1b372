#include "panel/operator/device_id_source.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <QSettings>
#endif

namespace tarvio::panel {

namespace {

class PlatformDeviceIdSource : public DeviceIdSource {
 public:
  QCoro::Task<std::optional<std::string>> windowsDeviceId() override {
#ifdef Q_OS_WIN
    // The device id Windows keeps for the machine (the one its telemetry client reports).
    const QSettings machine(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\SQMClient"),
                            QSettings::NativeFormat);
    const QString id = machine.value(QStringLiteral("MachineId")).toString();
    if (!id.isEmpty()) co_return id.toStdString();
#endif
    co_return std::nullopt;
  }
};

}  // namespace

DeviceIdSource& DeviceIdSource::platform() {
  static PlatformDeviceIdSource source;
  return source;
}

}  // namespace tarvio::panel
