#pragma once
// The values of the PDF standard security handler, revisions 2 to 4, that
// derive from the passwords: the padded password, the permission flags
// ("/P"), the owner value ("/O"), the file key, the user value ("/U") and
// the key of one object. Passwords are bytes in PDFDocEncoding. All hashes
// are MD5, all ciphers here RC4 (revision 4 encrypts the file's data with
// AES, under keys made the same way). Free of the engine's errors, so that
// the security library computes its values with the very same code.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "docengine/core/services/UserPermissions.h"

namespace quib {

inline constexpr std::size_t PaddedPasswordLength = 32;
// The padding string of the handler.
std::string_view PasswordPadding();

// The first 32 bytes of the password, filled up with the padding string.
std::string PadPassword(std::string_view aPassword);

// "/P": bits 7, 8 and 13 to 32 (numbered from 1) always set, then the
// bits of each permission granted; revision 2 has no bits of its own for
// filling in fields and extracting for accessibility and uses those of
// modifying and extracting.
std::uint32_t StandardPermissionFlags(TUserPermissions aPermissions, int aRevision);

// "/O": the padded user password, encrypted under a key made of the owner
// password (which, when empty, is the user password).
std::string ComputeOwnerValue(std::string_view aOwnerPassword, std::string_view aUserPassword, int aRevision,
                              std::size_t aKeyLength);

// The key of the file: of the user password, "/O", "/P" and the first
// element of the file identifier; aKeyLength bytes (5 to 16).
std::string ComputeFileKey(std::string_view aUserPassword, std::string_view aOwnerValue, std::uint32_t aFlags,
                           std::string_view aFileIdentifier, int aRevision, std::size_t aKeyLength);

// "/U", 32 bytes, from the file key (and, from revision 3, the file
// identifier).
std::string ComputeUserValue(std::string_view aFileKey, std::string_view aFileIdentifier, int aRevision);

// The key that encrypts the strings and the stream of object aObjNo
// (generation 0): for RC4, or with the salt of AES; min(n + 5, 16) bytes.
std::string ObjectKey(std::string_view aFileKey, std::int32_t aObjNo, bool aForAes = false);

}  // namespace quib
