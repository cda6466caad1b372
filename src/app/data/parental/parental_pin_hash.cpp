/*
 * Makes salts and salted PIN hashes and checks an entered PIN against them. The same salt text has
 * to be given to hashPin and later to verifyPin, since it is hashed as text and never decoded from
 * base64.
 */
#include "data/parental/parental_pin_hash.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QString>

namespace tarvio::data {

namespace {

constexpr std::size_t kSaltBytes = 16;

QByteArray bytesOf(std::string_view text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::string ParentalPinHash::hashPin(std::string_view pin, std::string_view salt) {
  const QByteArray trimmedPin = QString::fromUtf8(bytesOf(pin)).trimmed().toUtf8();
  const QByteArray input = bytesOf(salt) + ':' + trimmedPin;
  return QCryptographicHash::hash(input, QCryptographicHash::Sha256).toHex().toStdString();
}

bool ParentalPinHash::verifyPin(std::string_view pin, std::string_view salt,
                                std::string_view hash) {
  // Checked before hashing because hashPin trims: " 1234" would otherwise give the same hash as
  // "1234" and be accepted.
  if (!isValidPinFormat(pin)) return false;
  return hashPin(pin, salt) == hash;
}

std::string ParentalPinHash::generateSalt() {
  // fillRange works on 32-bit words, so the 16 bytes are drawn as four words and then copied out
  // as raw bytes.
  std::array<std::uint32_t, kSaltBytes / sizeof(std::uint32_t)> words{};
  QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
  QByteArray bytes(static_cast<qsizetype>(kSaltBytes), '\0');
  std::memcpy(bytes.data(), words.data(), kSaltBytes);
  return bytes.toBase64(QByteArray::Base64UrlEncoding).toStdString();
}

bool ParentalPinHash::isValidPinFormat(std::string_view pin) {
  return pin.size() == 4 &&
         std::all_of(pin.begin(), pin.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace tarvio::data
