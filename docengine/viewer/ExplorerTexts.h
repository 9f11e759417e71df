#pragma once
// The texts the explorer's tabs show that are worked out rather than
// looked up: an attachment's size, the search result line, a thumbnail's
// page label and the lines of the encryption and signature memos. Plain
// C++, so the texts are checked without a screen.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/core/services/UserPermissions.h"
#include "docengine/core/settings/QuibEnums.h"
#include "docengine/core/text/ParamLines.h"

namespace quib {

// Kilobytes below 1000 kilobytes, rounded to whole ones ("488KB"), else
// megabytes with three decimals after the locale's decimal separator
// ("2.861MB", ".977MB" below one megabyte); the units are translated.
std::u16string AttachmentSizeText(std::uint64_t aBytes, const TParamLines& aTranslations);

// The line over the search results: "Not found", "1 occurrence found:" or
// "<n> occurrences found:", translated.
std::u16string SearchResultText(int aMatchCount, const TParamLines& aTranslations);

// A thumbnail's label: the page number with two spaces either side.
std::u16string ThumbnailLabel(std::int32_t aPageNumber);

// A recipient of a public-key encryption as the memo names it.
struct TEncryptionRecipient {
  std::u16string SubjectName;
  TUserPermissions Permissions;
};

// The encryption memo: the algorithm, then the permissions of the password
// encryption, or each recipient with its permissions.
std::vector<std::u16string> EncryptionLines(TEncryptionAlgorithm aAlgorithm, TUserPermissions aPasswordPermissions,
                                            std::span<const TEncryptionRecipient> aRecipients);

// What the signature memo tells of a signature.
struct TSignatureFacts {
  bool Visible = false;
  std::u16string Reason;
  std::u16string ContactInfo;
  // A parameter of the signing certificate by name; empty when it has none.
  std::function<std::u16string(std::u16string_view)> CertificateParam;
  // The time stamp's server; empty without a time stamp.
  bool TimeStamped = false;
  std::u16string TsaServer;
};

// The signature memo: the translated note on certification, then the
// signature, the certificate, its issuer and subject, and the time stamp.
// A certificate parameter without a value gets no line.
std::vector<std::u16string> SignatureLines(const TSignatureFacts& aFacts, const TParamLines& aTranslations);

}  // namespace quib
