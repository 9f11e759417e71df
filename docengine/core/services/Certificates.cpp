// The component's loaded certificates and the parts of a certificate ID.

#include "docengine/core/services/Certificates.h"

#include <utility>

#include "docengine/core/text/TextUtils.h"

namespace quib {
namespace {

// Text without a quote at both ends comes back unchanged. "a""b" in its quotes gives a"b.
std::u16string Unquoted(std::u16string_view part) {
  if (part.size() < 2 || part.front() != u'"' || part.back() != u'"') return std::u16string(part);
  std::u16string text;
  const std::u16string_view inner = part.substr(1, part.size() - 2);
  for (std::size_t i = 0; i < inner.size(); ++i) {
    text += inner[i];
    // The first quote of a pair was just added, so the second is skipped.
    if (inner[i] == u'"' && i + 1 < inner.size() && inner[i + 1] == u'"') ++i;
  }
  return text;
}

}  // namespace

int TCertificates::IndexOf(std::u16string_view aID) const {
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    if (FItems[i].ID == aID) return static_cast<int>(i);
  }
  return -1;
}

int TCertificates::Add(TParamLines aParams) {
  std::u16string id = aParams.Value(CertIDParam);
  // On a duplicate ID the entry loaded first stays as it is and the new lines are dropped.
  if (const int index = IndexOf(id); index >= 0) return index;
  FItems.push_back({std::move(id), std::move(aParams)});
  return static_cast<int>(FItems.size() - 1);
}

std::vector<std::u16string> SplitCertificateID(std::u16string_view aID) {
  // The quotes come off only after the split, as they shield a "|" inside a part.
  std::vector<std::u16string> parts = SplitQuoted(aID, u'|');
  for (std::u16string& part : parts) part = Unquoted(part);
  return parts;
}

}  // namespace quib
