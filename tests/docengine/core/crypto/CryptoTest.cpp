/*
 * Checks MD5Digest and RC4Crypt against known results. Hex turns returned bytes into lower-case
 * text, so that a failure prints readably, and Unhex turns the written keys into the raw bytes
 * RC4Crypt takes. The RC4 cases cover the key stream far from its start, short texts, the in-place
 * form and the error for bad arguments. The tests share no state.
 */
#include <gtest/gtest.h>

#include <string>

#include "docengine/core/crypto/MD5.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/crypto/RC4.h"

namespace quib {
namespace {

std::string Hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    // Where char is signed, a byte such as 0xD4 is negative and would index before the table; the
    // cast makes it 'd', then '4'.
    out += digits[static_cast<unsigned char>(c) >> 4];
    out += digits[static_cast<unsigned char>(c) & 0xF];
  }
  return out;
}

std::string Unhex(std::string_view hex) {
  std::string out;
  // Each pair of digits makes one byte, so "0102030405" gives five. An odd last digit is dropped.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  }
  return out;
}

// Padding adds one byte and an 8-byte length: 55 bytes of data fill a 64-byte block exactly, 56
// spill into a second.
TEST(MD5Digest, RfcSuiteAndBlockBoundaries) {
  const struct {
    std::string data;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // Where the padding needs one block or two.
      {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
      {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
      {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
      {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
      {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
      {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
  };
  for (const auto& c : cases) {
    const std::string digest = MD5Digest(c.data);
    ASSERT_EQ(digest.size(), 16u);
    EXPECT_EQ(Hex(digest), c.digest) << c.data.size() << " bytes";
  }
}

TEST(RC4Crypt, PublishedVectors) {
  // Key stream of RFC 6229 at several offsets, and the classic text vectors.
  const struct {
    std::string key;
    std::size_t offset;
    const char* keyStream;
  } streams[] = {
      {Unhex("0102030405"), 0, "b2396305f03dc027ccc3524a0a1118a86982944f18fc82d589c403a47a0d0919"},
      {Unhex("0102030405"), 240, "28cb1132c96ce286421dcaadb8b69eae1cfcf62b03eddb641d77dfcf7f8d8c93"},
      {Unhex("0102030405"), 4080, "068326a2118416d21f9d04b2cd1ca050ff25b58995996707e51fbdf08b34d875"},
      {Unhex("0102030405060708090a0b0c0d0e0f10"), 0,
       "9ac7cc9a609d1ef7b2932899cde41b975248c4959014126a6e8a84f11d1a9e1c"},
      {Unhex("0102030405060708090a0b0c0d0e0f10"), 4080,
       "ff38265c1642c1abe8d3c2fe5e572bf8a36a4c301ae8ac13610ccbc12256cacc"},
  };
  for (const auto& s : streams) {
    // RC4 XORs its key stream into the data, so zeros come out as the key stream itself. Offset
    // 4080 encrypts 4112 bytes, of which the last 32 are compared.
    const std::string zeros(s.offset + 32, '\0');
    EXPECT_EQ(Hex(RC4Crypt(zeros, s.key).substr(s.offset)), s.keyStream) << Hex(s.key) << " @" << s.offset;
  }
  EXPECT_EQ(Hex(RC4Crypt("Plaintext", "Key")), "bbf316e8d940af0ad3");
  EXPECT_EQ(Hex(RC4Crypt("pedia", "Wiki")), "1021bf0420");
  EXPECT_EQ(Hex(RC4Crypt("Attack at dawn", "Secret")), "4543cb48deea40ac797757fb1333");
}

TEST(RC4Crypt, InPlaceTwiceRestoresAndBadArgumentsFail) {
  std::string data = "The quick brown fox";
  const std::string original = data;
  const auto bytes = std::as_writable_bytes(std::span(data.data(), data.size()));
  RC4Crypt(bytes, bytes, "k");
  EXPECT_NE(data, original);
  RC4Crypt(bytes, bytes, "k");  // a fresh key stream each call
  EXPECT_EQ(data, original);

  EXPECT_EQ(RC4Crypt("", "k"), "");
  // The unary plus turns both lambdas into plain function pointers, giving the list one element
  // type. The first call has an empty key, the second 4 input bytes for 2 of output.
  for (const auto& call : {+[] { RC4Crypt("data", ""); }, +[] {
         std::byte out[2];
         const std::byte in[4] = {};
         RC4Crypt(in, out, "k");
       }}) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const EQuibError& e) {
      EXPECT_EQ(e.ErrorNo(), 6);
    }
  }
}

}  // namespace
}  // namespace quib
