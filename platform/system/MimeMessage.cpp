/*
 * Composes a multipart message in which the body and the optional attachment are separate base64
 * parts. ComposeMimeMessage writes the headers and the part frames and leaves the content to
 * Base64Lines, whose closing line end puts each boundary at the start of a line. Header values and
 * file names take their encoded form only when plain printable ASCII will not do.
 */
#include "platform/system/MimeMessage.h"

#include <array>
#include <cstdint>
#include <utility>

#include "platform/system/Ini.h"
#include "platform/text/PercentEncoding.h"

namespace platform {
namespace {

// Neither "=_" nor "-" can appear in base64 text, so the boundary cannot
// occur inside a part.
constexpr std::string_view Boundary = "=_QuibPart_0";
// A full line is 19 groups of four characters, which carry 57 bytes.
constexpr std::size_t Base64LineLength = 76;

constexpr std::array<std::pair<std::string_view, std::string_view>, 7> MimeTypes = {{
    {".pdf", "application/pdf"},
    {".tif", "image/tiff"},
    {".tiff", "image/tiff"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".bmp", "image/bmp"},
    {".emf", "image/emf"},
}};

// Control characters, DEL and the bytes of non-ASCII UTF-8 all fall outside the range, whether
// char is signed or not.
bool IsPlainHeaderText(std::string_view text) {
  for (const char c : text) {
    if (c < ' ' || c > '~') return false;
  }
  return true;
}

// A file name as a MIME parameter: quoted when plain, otherwise in the
// extended form of RFC 2231 (UTF-8, percent-encoded).
std::string FileNameParameter(std::string_view name, std::string_view parameter) {
  // A quote or backslash would end or escape the quoted form, so such a name takes the extended
  // one even though it is ASCII.
  const bool plain = IsPlainHeaderText(name) && name.find_first_of("\"\\") == std::string_view::npos;
  if (plain) return std::string(parameter) + "=\"" + std::string(name) + "\"";
  return std::string(parameter) + "*=UTF-8''" + PercentEncoded(name);
}

std::string JoinRecipients(const std::vector<std::string>& recipients) {
  std::string joined;
  for (const std::string& recipient : recipients) {
    if (!joined.empty()) joined += ", ";
    joined += recipient;
  }
  return joined;
}

}  // namespace

std::string Base64Lines(std::string_view bytes) {
  constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  std::size_t lineLength = 0;
  const auto put = [&](char c) {
    text += c;
    if (++lineLength == Base64LineLength) {
      text += '\n';
      lineLength = 0;
    }
  };
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t count = bytes.size() - i < 3 ? bytes.size() - i : 3;
    // Bytes missing from the last group count as zero bits, so the shifts below work the same for
    // a short group.
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      group <<= 8;
      if (k < count) group |= static_cast<unsigned char>(bytes[i + k]);
    }
    // Count bytes fill count + 1 characters and the rest is padding: the single byte "M" (0x4D)
    // makes the group 0x4D0000 and gives "TQ==".
    for (std::size_t k = 0; k < 4; ++k) {
      put(k <= count ? alphabet[(group >> (18 - 6 * k)) & 0x3F] : '=');
    }
  }
  // A line that was just filled already has its line end, so 57 bytes give one line and no blank
  // one after it. Empty input gives empty text.
  if (lineLength != 0) text += '\n';
  return text;
}

std::string EncodedHeaderText(std::string_view text) {
  if (IsPlainHeaderText(text)) return std::string(text);
  std::string encoded = Base64Lines(text);
  // A header value must stay on one line, so the line ends go, the last one included: "é" gives
  // "=?UTF-8?B?w6k=?=".
  std::erase(encoded, '\n');
  return "=?UTF-8?B?" + encoded + "?=";
}

std::string_view MimeTypeOf(std::string_view fileName) {
  for (const auto& [extension, type] : MimeTypes) {
    // The length check keeps the subtraction from wrapping for names shorter than the extension.
    // ".tif" does not catch "scan.tiff", whose last four characters are "tiff".
    if (fileName.size() >= extension.size() &&
        SameIniName(fileName.substr(fileName.size() - extension.size()), extension)) {
      return type;
    }
  }
  return "application/octet-stream";
}

std::string ComposeMimeMessage(const std::vector<std::string>& recipients, std::string_view subject,
                               std::string_view body, const MimeAttachment* attachment) {
  std::string message;
  message += "To: " + JoinRecipients(recipients) + "\n";
  message += "Subject: " + EncodedHeaderText(subject) + "\n";
  message += "MIME-Version: 1.0\n";
  message += "Content-Type: multipart/mixed; boundary=\"" + std::string(Boundary) + "\"\n";
  // The blank line ends the headers; each part below needs one as well between its own headers and
  // its content.
  message += "\n";
  message += "--" + std::string(Boundary) + "\n";
  message += "Content-Type: text/plain; charset=UTF-8\n";
  message += "Content-Transfer-Encoding: base64\n";
  message += "\n";
  message += Base64Lines(body);
  if (attachment != nullptr) {
    message += "--" + std::string(Boundary) + "\n";
    message += "Content-Type: " + std::string(MimeTypeOf(attachment->FileName)) + "; " +
               FileNameParameter(attachment->FileName, "name") + "\n";
    message += "Content-Disposition: attachment; " + FileNameParameter(attachment->FileName, "filename") + "\n";
    message += "Content-Transfer-Encoding: base64\n";
    message += "\n";
    message += Base64Lines(attachment->Bytes);
  }
  // The trailing "--" marks the end of the last part; without it the message would look cut short.
  message += "--" + std::string(Boundary) + "--\n";
  return message;
}

}  // namespace platform
