/*
 * Fills a Reading from the registry on Windows, with QSysInfo for the host name and as the
 * fallback, and from QSysInfo alone elsewhere; platform() hands this reader out behind the
 * DeviceInformation interface.
 */
#include "support/device/system_device_information.h"

#include <QString>
#include <QSysInfo>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <QSettings>
#endif

namespace tarvio::support::device {

std::unique_ptr<DeviceInformation> DeviceInformation::platform() {
  return std::make_unique<SystemDeviceInformation>();
}

DeviceInformation::Reading SystemDeviceInformation::read() const {
  Reading reading;
  reading.computerName = QSysInfo::machineHostName().trimmed().toStdString();
#ifdef Q_OS_WIN
  const QSettings version(R"(HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows NT\CurrentVersion)",
                          QSettings::NativeFormat);
  // A value that is not in the registry reads as an empty string, so each source is tried only
  // when the one before gave nothing: DisplayVersion, ReleaseId, then the product name.
  auto display = version.value("DisplayVersion").toString();
  if (display.isEmpty()) display = version.value("ReleaseId").toString();
  if (display.isEmpty()) display = QSysInfo::prettyProductName();
  auto build = version.value("CurrentBuild").toString();
  if (build.isEmpty()) build = QSysInfo::kernelVersion();
  reading.displayVersion = display.toStdString();
  reading.build = build.toStdString();
#else
  reading.displayVersion = QSysInfo::prettyProductName().toStdString();
  reading.build = QSysInfo::kernelVersion().toStdString();
#endif
  return reading;
}

}  // namespace tarvio::support::device
