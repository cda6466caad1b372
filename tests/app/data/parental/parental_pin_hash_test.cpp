/*
 * Checks the three parts of PIN storage: making a salt, hashing a PIN with it and verifying an
 * entry against the stored hash, plus the format a PIN must have. Hashing trims its input while
 * verifying and format checking do not, so padded input behaves differently between them.
 */
#include "data/parental/parental_pin_hash.h"

#include <cctype>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include <QByteArray>

using tarvio::data::ParentalPinHash;

TEST(ParentalPinHash, SaltsAreUrlSafeBase64Of16RandomBytes) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string salt = ParentalPinHash::generateSalt();
    // 16 bytes are 128 bits, which need 22 characters of 6 bits; two padding signs fill the last
    // group to make 24.
    ASSERT_EQ(salt.size(), 24u);
    EXPECT_EQ(salt.find_first_of("+/"), std::string::npos) << salt;
    EXPECT_EQ(salt.substr(22), "==");
    // Without the abort option Qt skips invalid characters, and a malformed salt could still
    // decode.
    const QByteArray decoded = QByteArray::fromBase64(
        QByteArray::fromStdString(salt),
        QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    EXPECT_EQ(decoded.size(), 16);
    seen.insert(salt);
  }
  // A repeated salt would leave the set smaller than the number of rounds.
  EXPECT_EQ(seen.size(), 200u);
}

TEST(ParentalPinHash, HashIsSha256OfSaltColonTrimmedPin) {
  // sha256("AAAAAAAAAAAAAAAAAAAAAA==:1234"), computed outside the program.
  const std::string expected = "e956ad67d5622790844ee21067246de1e5701cd87aa800e270af48fc3002c276";
  const std::string salt = "AAAAAAAAAAAAAAAAAAAAAA==";
  EXPECT_EQ(ParentalPinHash::hashPin("1234", salt), expected);
  EXPECT_EQ(ParentalPinHash::hashPin(" 1234\t", salt), expected);
  EXPECT_TRUE(ParentalPinHash::verifyPin("1234", salt, expected));
  // verifyPin does not trim: the padded PIN is not four characters.
  EXPECT_FALSE(ParentalPinHash::verifyPin(" 1234", salt, expected));
  EXPECT_FALSE(ParentalPinHash::verifyPin("1235", salt, expected));
  // The PIN is right here and one character of the salt differs, so the salt must take part in the
  // hash.
  EXPECT_FALSE(ParentalPinHash::verifyPin("1234", "BAAAAAAAAAAAAAAAAAAAAA==", expected));
  // The comparison is exact: an upper-case hash does not match.
  std::string upper = expected;
  // toupper is undefined for negative values, hence the step through unsigned char.
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_FALSE(ParentalPinHash::verifyPin("1234", salt, upper));
}

TEST(ParentalPinHash, PinFormatIsFourAsciiDigits) {
  struct Case {
    const char* name;
    const char* pin;
    bool valid;
  };
  // The last two rows hold four characters that Unicode counts as digits, so a general digit test
  // would accept them.
  const Case cases[] = {
      {"four digits", "0000", true},
      {"letter", "12a4", false},
      {"three digits", "123", false},
      {"five digits", "12345", false},
      {"leading blank", " 1234", false},
      {"trailing newline", "1234\n", false},
      {"empty", "", false},
      {"arabic-indic digits", "\u0661\u0662\u0663\u0664", false},
      {"fullwidth digits", "\uFF11\uFF12\uFF13\uFF14", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParentalPinHash::isValidPinFormat(c.pin), c.valid);
  }
}
