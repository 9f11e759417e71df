#pragma once
// What the security library gives a signature field beside signing: its
// default picture and the universal time of a local time, each checked
// before use.

#include <cstdint>
#include <vector>

namespace quib {

// The picture room the library is given.
inline constexpr std::size_t DefaultSignaturePictureRoom = 65536;

// The library's default signature picture, a JPEG file; "000" with
// "TQuibSignature.LoadDefaultImage" when it gives none or claims more
// bytes than its room.
std::vector<std::uint8_t> LoadDefaultSignaturePicture();

// A local date-time (days since 1899-12-30) as universal time; "000" with
// "TQuibSignature.Load" when the library cannot convert it.
double LocalTimeToUtcTime(double aLocalTime);

}  // namespace quib
