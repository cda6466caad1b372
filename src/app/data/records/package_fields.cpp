#include "data/records/package_fields.h"

#include <algorithm>

#include <QByteArrayView>

#include "data/config/address_list.h"
#include "data/operator_log.h"
#include "support/json/lenient.h"

namespace tarvio::data {

bool isSha256Hex(std::string_view digest) {
  return digest.size() == 64 && std::all_of(digest.begin(), digest.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::string packageAddress(const support::json::Value& object, std::string_view key,
                           std::string_view record) {
  std::string address = support::json::text(object, key);
  if (!address.empty() && !isHttpAddress(address)) {
    qCWarning(lcOperatorAnswers).noquote()
        << QByteArrayView(record) << QByteArrayView(key) << "dropped: not an http or https address";
    address.clear();
  }
  return address;
}

}  // namespace tarvio::data
