#include <cstdio>
#include <exception>

#include "command.h"
#include "panel/operator/device_secure_store.h"
#include "support/coro/blocking_wait.h"
#include "support/secure_store/keychain_secure_store.h"

namespace tarvio::inspect {

// inspect device-token TOKEN --keychain: stores the device token user-data sync authenticates
// with in the platform's keyring, for a trial against an operator panel (how a device gets its
// token is the operator's provisioning). The token is never printed.
int deviceTokenCommand(const QStringList& argsIn) {
  QStringList args = argsIn;
  const bool keychain = args.removeAll("--keychain") > 0;
  if (args.size() != 1 || args.first().isEmpty() || !keychain) {
    std::fprintf(stderr, "usage: inspect device-token TOKEN --keychain\n");
    return kExitBadInput;
  }
  support::secure_store::KeychainSecureStore store;
  panel::DeviceSecureStore device(store);
  try {
    support::blockingWait(
        device.write(QString::fromLatin1(panel::DeviceSecureStore::kDeviceTokenKey), args.first()));
    std::printf("{\"stored\":true}\n");
    return kExitOk;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inspect: the device token was not stored: %s\n", e.what());
    return kExitFailure;
  }
}

}  // namespace tarvio::inspect
