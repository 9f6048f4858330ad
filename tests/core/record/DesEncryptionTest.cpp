// Key and IV from the password, cipher sizes, and other passwords failing.
#include "core/record/DesEncryption.h"

#include <gtest/gtest.h>

#include "savefile/StoreError.h"

namespace {

using game::DesEncryption;

// The password alone decides both key and IV: its first 24 characters make the key and its first 8
// the IV, with '0' characters filling up whatever is missing. A cipher object takes them at
// construction and can then encrypt and decrypt many times. The tests compare both as text, then
// check sizes, a round trip and the error raised under another password.
std::string Text(const auto& bytes) { return std::string(bytes.begin(), bytes.end()); }

struct KeyCase {
  // Becomes the end of the generated test's name, so it must be unique and made of letters, digits
  // or underscores.
  const char* name;
  std::string password;
  std::string key;
  std::string iv;
};

class DesEncryptionKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DesEncryptionKey, ComesFromThePasswordPaddedWithZeros) {
  const DesEncryption cipher(GetParam().password);
  EXPECT_EQ(Text(cipher.Key()), GetParam().key);
  EXPECT_EQ(Text(cipher.IV()), GetParam().iv);
}

INSTANTIATE_TEST_SUITE_P(
    Passwords, DesEncryptionKey,
    ::testing::Values(
        KeyCase{"Five", "Ab3#x", "Ab3#x0000000000000000000", "Ab3#x000"},
        KeyCase{"TwentyFour", "abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwx", "abcdefgh"},
        KeyCase{"Thirty", "Quillmarsh.Fenwood.Arbelo@5812", "Quillmarsh.Fenwood.Arbel", "Quillmar"},
        KeyCase{"Empty", "", "000000000000000000000000", "00000000"},
        // Each character outside ASCII is one '?', however many bytes it takes.
        KeyCase{"NonAscii", "p\xC3\xA4ss\xE2\x82\xAC", "p?ss?0000000000000000000", "p?ss?000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesEncryption, SixteenAndSeventeenPlainBytesGiveTwentyFourCipherBytes) {
  const DesEncryption cipher("Quillmarsh.Fenwood.Arbelo@5812");
  // Padding adds at least one byte: 16 bytes already fill two blocks and gain a whole third one,
  // while 17 gain 7 bytes. Both end at 24.
  EXPECT_EQ(cipher.Encrypt(std::vector<uint8_t>(16, 7)).size(), 24u);
  EXPECT_EQ(cipher.Encrypt(std::vector<uint8_t>(17, 7)).size(), 24u);
}

TEST(DesEncryption, DecryptsItsOwnOutput) {
  const DesEncryption cipher("Quillmarsh.Fenwood.Arbelo@5812");
  const std::vector<uint8_t> plain{0, 1, 2, 3, 250, 251, 252, 253, 254, 255, 9};
  EXPECT_EQ(cipher.Decrypt(cipher.Encrypt(plain)), plain);
}

TEST(DesEncryption, EachCallStartsFromTheSameIv) {
  const DesEncryption cipher("Quillmarsh.Fenwood.Arbelo@5812");
  const std::vector<uint8_t> plain(40, 'x');
  // Nothing carries over from the first call, so equal input gives equal output.
  EXPECT_EQ(cipher.Encrypt(plain), cipher.Encrypt(plain));
}

TEST(DesEncryption, AnotherPasswordFailsToDecrypt) {
  const DesEncryption writer("Quillmarsh.Fenwood.Arbelo@5812");
  const DesEncryption reader("Quillmarsh.Fenwood.Arbelo@5813");  // differs past the key: same key
  const DesEncryption stranger("Harrowmere.Saltcombe.Vey@0001");
  const auto sealed = writer.Encrypt(std::vector<uint8_t>(100, 'z'));
  // The two passwords differ in character 30, and characters past the 24th are not used.
  EXPECT_EQ(reader.Decrypt(sealed), std::vector<uint8_t>(100, 'z'));
  try {
    stranger.Decrypt(sealed);
    // Reached when Decrypt does not throw, which would otherwise let the test pass.
    FAIL() << "decrypted";
  } catch (const store::StoreError& e) {
    EXPECT_EQ(e.Kind(), store::StoreErrorKind::Decrypt);
  }
}

}  // namespace
