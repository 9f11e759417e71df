#pragma once
// The certificates a component has loaded through the security library, in
// loading order: each its ID (the library's "CertID" line, from which the
// certificate can be found again) and the library's parameter lines about
// it (name=value: "Store", "Subject_Name", "ValidTo" ...).
//
// An ID is the store, "|" and two further parts, each part that holds
// blanks or "|" in double quotes: FILE|"/home/u/signer.p12"|"password" for
// a PKCS#12 file, MY|"Issuer CA"|"Subject" for a certificate of a store.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/core/text/ParamLines.h"

namespace quib {

class TCertificates {
 public:
  std::size_t Count() const { return FItems.size(); }
  bool ValidIndex(int aIndex) const { return aIndex >= 0 && static_cast<std::size_t>(aIndex) < FItems.size(); }
  // For a valid index.
  const std::u16string& ID(int aIndex) const { return FItems.at(static_cast<std::size_t>(aIndex)).ID; }
  const TParamLines& Params(int aIndex) const { return FItems.at(static_cast<std::size_t>(aIndex)).Params; }

  // The index of the certificate with that ID (compared exactly: IDs hold
  // file names); -1 when it is not loaded.
  int IndexOf(std::u16string_view aID) const;
  // The index of the certificate the lines describe: the one already
  // loaded under their "CertID", or a new entry with the lines. The lines
  // must hold a CertID.
  int Add(TParamLines aParams);
  void Clear() { FItems.clear(); }

 private:
  struct TItem {
    std::u16string ID;
    TParamLines Params;
  };
  std::vector<TItem> FItems;
};

// The name of the line that identifies a certificate.
inline constexpr std::u16string_view CertIDParam = u"CertID";
// The store part of the ID of a certificate loaded from a file.
inline constexpr std::u16string_view FileCertificateStore = u"FILE";

// The parts of an ID: split at "|" outside double quotes, each trimmed and
// freed of its enclosing quotes (a doubled quote inside stands for one).
std::vector<std::u16string> SplitCertificateID(std::u16string_view aID);

}  // namespace quib
