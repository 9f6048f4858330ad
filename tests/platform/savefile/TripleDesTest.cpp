// Triple DES CBC with PKCS7: a published test vector, block rounding and refusals.
#include "savefile/TripleDes.h"

#include <gtest/gtest.h>

#include "savefile/StoreError.h"

namespace {

using store::TripleDes;

// Checks the cipher against a fixed vector, over a run of lengths across the block borders, and
// with input it has to refuse. Hex reads two digits at a time, dropping an odd last one, and
// supplies the bytes for keys and messages. One const cipher serves several calls, so the tests
// rely on no chaining state carrying over from one message to the next.
std::vector<uint8_t> Hex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

template <std::size_t N>
std::array<uint8_t, N> HexArray(const std::string& hex) {
  // Callers pass exactly N pairs of digits, 48 for a 24-byte key and 16 for an 8-byte block,
  // because the copy runs for the length of the text.
  std::array<uint8_t, N> a{};
  const auto v = Hex(hex);
  std::copy(v.begin(), v.end(), a.begin());
  return a;
}

// The NIST example for TDES in CBC mode (three distinct keys).
const TripleDes& NistCipher() {
  static const TripleDes cipher(
      HexArray<24>("0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123"), HexArray<8>("F69F2445DF4F9B17"));
  return cipher;
}

TEST(TripleDes, MatchesThePublishedVectorThenAddsAFullPaddingBlock) {
  const auto plain = Hex("6BC1BEE22E409F96E93D7E117393172AAE2D8A571E03AC9C9EB76FAC45AF8E51");
  const auto expected = Hex("2079C3D53AA763E193B79E2569AB5262516570481F25B50F73C0BDA85C8E0DA7");
  const auto sealed = NistCipher().Encrypt(plain);
  // The 32 bytes already fill four blocks, yet PKCS7 adds a whole block of padding: 32 + 8 = 40.
  // The vector covers just the first 32.
  ASSERT_EQ(sealed.size(), 40u);
  EXPECT_EQ(std::vector<uint8_t>(sealed.begin(), sealed.begin() + 32), expected);
  EXPECT_EQ(NistCipher().Decrypt(sealed), plain);
}

TEST(TripleDes, RoundsUpToWholeBlocksAndReadsBack) {
  for (std::size_t n = 0; n <= 33; ++n) {
    // The fill byte equals the length, so text can look like padding. With n = 8 the plain text is
    // eight bytes of 8, followed by eight more as padding, and Decrypt must take off only the
    // second eight.
    const std::vector<uint8_t> plain(n, static_cast<uint8_t>(n));
    const auto sealed = NistCipher().Encrypt(plain);
    // For example n = 7 gives 8 and n = 8 gives 16.
    EXPECT_EQ(sealed.size(), (n / 8 + 1) * 8) << n;
    EXPECT_EQ(NistCipher().Decrypt(sealed), plain) << n;
  }
}

struct Bad {
  const char* name;
  std::vector<uint8_t> data;
};

class TripleDesRefuses : public ::testing::TestWithParam<Bad> {};

TEST_P(TripleDesRefuses, WithADecryptError) {
  // A plain try block is used because the kind is checked too. FAIL returns from the test and
  // throws nothing, so the handler doesn't catch it.
  try {
    NistCipher().Decrypt(GetParam().data);
    FAIL() << "decrypted";
  } catch (const store::StoreError& e) {
    EXPECT_EQ(e.Kind(), store::StoreErrorKind::Decrypt);
  }
}

std::vector<uint8_t> SealedWithOtherKey() {
  const TripleDes other(HexArray<24>("FEDCBA9876543210FEDCBA9876543210FEDCBA9876543211"),
                        HexArray<8>("F69F2445DF4F9B17"));
  // Twenty bytes seal to 24, a whole number of blocks, so the length gives no reason to refuse and
  // the wrong key has to show in the padding.
  return other.Encrypt(std::vector<uint8_t>(20, 'a'));
}

INSTANTIATE_TEST_SUITE_P(Inputs, TripleDesRefuses,
                         ::testing::Values(Bad{"Empty", {}}, Bad{"PartBlock", std::vector<uint8_t>(7, 1)},
                                           Bad{"BlockAndABit", std::vector<uint8_t>(17, 1)},
                                           Bad{"OtherKey", SealedWithOtherKey()}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
