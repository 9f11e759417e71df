#pragma once
// The MD5 message digest (RFC 1321), as the PDF standard security handler
// uses it for its keys.

#include <string>
#include <string_view>

namespace quib {

// The 16 raw bytes of the digest of `data`.
std::string MD5Digest(std::string_view data);

}  // namespace quib
