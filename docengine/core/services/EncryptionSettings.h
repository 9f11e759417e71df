#pragma once
// The encryption the next document gets: the passwords and permissions of
// the PDF standard security handler, and the recipients of a public-key
// encryption, each a loaded certificate with what it may do.

#include <string>
#include <vector>

#include "docengine/core/services/UserPermissions.h"

namespace quib {

struct TPasswordEncryption {
  // As the program passed them (UTF-8); the PDF writer takes their bytes
  // in the system's ANSI code page.
  std::string OwnerPassword;
  std::string UserPassword;
  TUserPermissions Permissions;
  // The document key the PDF writer computes from them; empty until it has,
  // and again whenever the settings change.
  std::string GlobalKey;
};

struct TCertRecipient {
  std::u16string CertID;
  TUserPermissions Permissions;
};

using TCertRecipients = std::vector<TCertRecipient>;

}  // namespace quib
