/*
 * Derives the security handler's values from the passwords with MD5 and RC4. Each password is
 * first brought to 32 bytes; the owner value is made from both passwords, the file key from the
 * user password, owner value, flags and file identifier, and the user value and object keys from
 * the file key. The functions keep no state, so a caller must pass the same revision and key
 * length along the whole chain for the values to match.
 */
#include "docengine/pdf/PdfStandardSecurityKeys.h"

#include <algorithm>
#include <array>
#include <span>

#include "docengine/core/crypto/MD5.h"
#include "docengine/core/crypto/RC4KeyStream.h"

namespace quib {
namespace {

constexpr std::array<unsigned char, PaddedPasswordLength> Padding = {
    0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
    0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

// Revision 3 and later hash and encrypt over and over, so that guessing a
// password costs more.
constexpr int ExtraHashRounds = 50;
constexpr int ExtraCipherRounds = 19;

// The bits of "/P", numbered from 1 as the format numbers them.
constexpr std::uint32_t Bit(int aNumber) { return std::uint32_t{1} << (aNumber - 1); }

// Bits 7, 8 and 13 to 32.
constexpr std::uint32_t AlwaysSetFlags = Bit(7) | Bit(8) | ~(Bit(13) - 1);

struct TPermissionBits {
  TUserPermission Permission;
  std::uint32_t Revision2;
  std::uint32_t Revision3;
};

// Under revision 2, pmFillFields sets bit 4 just as pmModify does, so granting either gives the
// same flags; under revision 3 it sets bit 9.
constexpr std::array<TPermissionBits, 7> PermissionBits = {{
    {TUserPermission::pmPrint, Bit(3) | Bit(12), Bit(3) | Bit(12)},
    {TUserPermission::pmFillFields, Bit(4), Bit(9)},
    {TUserPermission::pmExtract, Bit(5) | Bit(10), Bit(5) | Bit(10)},
    {TUserPermission::pmExtractForAccessibility, Bit(5), Bit(10)},
    {TUserPermission::pmComment, Bit(6), Bit(6)},
    {TUserPermission::pmModify, Bit(4), Bit(4)},
    {TUserPermission::pmAssemble, Bit(11), Bit(11)},
}};

// Each call starts a fresh key stream, and the result is as long as the data.
std::string RC4(std::string_view aData, std::string_view aKey) {
  std::string out(aData.size(), '\0');
  TRC4KeyStream(aKey).Apply(std::as_bytes(std::span(aData.data(), aData.size())),
                            std::as_writable_bytes(std::span(out.data(), out.size())));
  return out;
}

// Encrypts aData under the key, then 19 more times under the key with
// every byte XORed with the round's number (revision 3 and later).
std::string RC4Rounds(std::string aData, std::string_view aKey, int aRevision) {
  aData = RC4(aData, aKey);
  if (aRevision < 3) return aData;
  std::string roundKey(aKey);
  for (int round = 1; round <= ExtraCipherRounds; ++round) {
    // The round number is applied to the original key, not to the previous round's, so the changes
    // do not add up: a key byte 0x10 is 0x11 in round 1, 0x12 in round 2 and 0x03 in round 19.
    for (std::size_t i = 0; i < roundKey.size(); ++i) roundKey[i] = static_cast<char>(aKey[i] ^ round);
    aData = RC4(aData, roundKey);
  }
  return aData;
}

void AppendLittleEndian(std::string& aText, std::uint32_t aValue, int aBytes) {
  // Lowest byte first, dropping what lies above aBytes: 300 in three bytes is 2C 01 00.
  for (int i = 0; i < aBytes; ++i) aText += static_cast<char>((aValue >> (8 * i)) & 0xFF);
}

}  // namespace

std::string_view PasswordPadding() { return {reinterpret_cast<const char*>(Padding.data()), Padding.size()}; }

std::string PadPassword(std::string_view aPassword) {
  // Cut first, so that the subtraction below cannot go under zero. A password of 8 bytes takes 24
  // bytes of padding, one of 40 bytes takes none, and an empty one becomes the whole padding
  // string.
  std::string padded(aPassword.substr(0, std::min(aPassword.size(), PaddedPasswordLength)));
  padded += PasswordPadding().substr(0, PaddedPasswordLength - padded.size());
  return padded;
}

std::uint32_t StandardPermissionFlags(TUserPermissions aPermissions, int aRevision) {
  std::uint32_t flags = AlwaysSetFlags;
  for (const TPermissionBits& bits : PermissionBits) {
    // Granting only pmPrint turns 0xFFFFF0C0 into 0xFFFFF8C4 under either revision.
    if (aPermissions.Contains(bits.Permission)) flags |= aRevision < 3 ? bits.Revision2 : bits.Revision3;
  }
  return flags;
}

std::string ComputeOwnerValue(std::string_view aOwnerPassword, std::string_view aUserPassword, int aRevision,
                              std::size_t aKeyLength) {
  std::string hash = MD5Digest(PadPassword(aOwnerPassword.empty() ? aUserPassword : aOwnerPassword));
  if (aRevision >= 3) {
    // Hashes the whole 16-byte digest again, while ComputeFileKey repeats over the first
    // aKeyLength bytes only.
    for (int round = 0; round < ExtraHashRounds; ++round) hash = MD5Digest(hash);
  }
  return RC4Rounds(PadPassword(aUserPassword), std::string_view(hash).substr(0, aKeyLength), aRevision);
}

std::string ComputeFileKey(std::string_view aUserPassword, std::string_view aOwnerValue, std::uint32_t aFlags,
                           std::string_view aFileIdentifier, int aRevision, std::size_t aKeyLength) {
  // The order of the parts is fixed, since a reader must hash the same bytes to reach the same
  // key. With a 16-byte identifier the input is 32 + 32 + 4 + 16 = 84 bytes.
  std::string input = PadPassword(aUserPassword);
  input += aOwnerValue;
  AppendLittleEndian(input, aFlags, 4);
  input += aFileIdentifier;
  std::string hash = MD5Digest(input);
  if (aRevision >= 3) {
    for (int round = 0; round < ExtraHashRounds; ++round) hash = MD5Digest(std::string_view(hash).substr(0, aKeyLength));
  }
  return hash.substr(0, aKeyLength);
}

std::string ComputeUserValue(std::string_view aFileKey, std::string_view aFileIdentifier, int aRevision) {
  if (aRevision < 3) return RC4(PasswordPadding(), aFileKey);
  std::string input(PasswordPadding());
  input += aFileIdentifier;
  std::string value = RC4Rounds(MD5Digest(input), aFileKey, aRevision);
  // The digest and its encrypted form have 16 bytes, so 16 bytes of padding fill the value up to
  // 32.
  value += PasswordPadding().substr(0, PaddedPasswordLength - value.size());
  return value;
}

std::string ObjectKey(std::string_view aFileKey, std::int32_t aObjNo, bool aForAes) {
  std::string input(aFileKey);
  AppendLittleEndian(input, static_cast<std::uint32_t>(aObjNo), 3);
  // The two zero bytes are the generation number.
  AppendLittleEndian(input, 0, 2);
  if (aForAes) input += "sAlT";
  // A file key of 5 bytes gives an object key of 10; one of 16 bytes would give 21 and is held to
  // the digest's 16.
  return MD5Digest(input).substr(0, std::min<std::size_t>(aFileKey.size() + 5, 16));
}

}  // namespace quib
