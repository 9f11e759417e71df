/*
 * Fetches a picture and a converted time from the security library, asking for its entry points on
 * each call, and turns an unusable answer into an internal error.
 */
#include "docengine/core/services/SignatureServices.h"

#include <cmath>

#include "docengine/core/environment/CompanionLibraries.h"
#include "docengine/core/errors/QuibError.h"

namespace quib {

std::vector<std::uint8_t> LoadDefaultSignaturePicture() {
  const TQuibAdvSecurityEntries& security = LoadQuibAdvSecurity();
  // The vector starts at full size so the library can write straight into it; the reported length
  // then trims it.
  std::vector<std::uint8_t> picture(DefaultSignaturePictureRoom);
  const std::size_t length = security.QuibAdvSecurity_LoadDefaultImage(picture.data(), picture.size());
  // A length beyond the room would read past what the library wrote.
  if (length == 0 || length > picture.size()) {
    RaiseQuibError(TQuibMessage::InternalError, "TQuibSignature.LoadDefaultImage");
  }
  picture.resize(length);
  return picture;
}

double LocalTimeToUtcTime(double aLocalTime) {
  const double universal = LoadQuibAdvSecurity().QuibAdvSecurity_LocalTimeToUtcTime(aLocalTime);
  // NaN and infinity count as failure, so callers only receive finite times.
  if (!std::isfinite(universal)) RaiseQuibError(TQuibMessage::InternalError, "TQuibSignature.Load");
  return universal;
}

}  // namespace quib
