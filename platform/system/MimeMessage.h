#pragma once
// The text of an e-mail message as a mail transfer agent takes it: header
// lines, a plain-text body and at most one attached file, in MIME form
// (RFC 2045-2047), with LF line ends.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct MimeAttachment {
  std::string FileName;  // the name shown to the receiver, without folder
  std::string Bytes;
};

// Standard base64 with "=" padding, in lines of 76 characters.
std::string Base64Lines(std::string_view bytes);

// A header value as an encoded word when it holds anything but printable
// ASCII; as it is otherwise.
std::string EncodedHeaderText(std::string_view text);

// "application/pdf" for a ".pdf" name (letter case ignored), and so on for
// the files documents are made into; "application/octet-stream" otherwise.
std::string_view MimeTypeOf(std::string_view fileName);

// recipients and subject must hold no line break (the caller checks). The
// body and the attachment travel in base64, so any bytes are safe.
std::string ComposeMimeMessage(const std::vector<std::string>& recipients, std::string_view subject,
                               std::string_view body, const MimeAttachment* attachment);

}  // namespace platform
