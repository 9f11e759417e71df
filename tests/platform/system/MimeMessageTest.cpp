/*
 * Checks the pieces of a mail message (base64 lines, encoded header text, file types) and then a
 * whole message composed from them with one attachment. Expected text is compared byte for byte,
 * with bare line feeds as line ends.
 */
#include "platform/system/MimeMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(MimeMessage, Base64InLinesOf76) {
  EXPECT_EQ(Base64Lines(""), "");
  EXPECT_EQ(Base64Lines("f"), "Zg==\n");
  EXPECT_EQ(Base64Lines("fo"), "Zm8=\n");
  EXPECT_EQ(Base64Lines("foo"), "Zm9v\n");
  EXPECT_EQ(Base64Lines(std::string("\xFF\x00\x80", 3)), "/wCA\n");
  // 57 bytes are 19 groups of three, each "aaa" giving "YWFh", which fills a line of 76
  // characters. A 58th byte starts a second line.
  std::string full;
  for (int i = 0; i < 19; ++i) full += "YWFh";
  EXPECT_EQ(Base64Lines(std::string(57, 'a')), full + "\n");
  EXPECT_EQ(Base64Lines(std::string(58, 'a')), full + "\nYQ==\n");
}

TEST(MimeMessage, HeadersStayOnTheirLineAndNamesTravelEncoded) {
  EXPECT_EQ(EncodedHeaderText("Report 12"), "Report 12");
  EXPECT_EQ(EncodedHeaderText("R\xC3\xA4ppan"), "=?UTF-8?B?UsOkcHBhbg==?=");
  EXPECT_EQ(MimeTypeOf("A.PDF"), "application/pdf");
  EXPECT_EQ(MimeTypeOf("pages.tiff"), "image/tiff");
  EXPECT_EQ(MimeTypeOf("job.quib"), "application/octet-stream");

  const MimeAttachment attachment{"r\xC3\xA4pport \"1\".pdf", "%PDF"};
  const std::string message = ComposeMimeMessage({"a@b.org", "c@d.org"}, "Hi", "Body", &attachment);
  EXPECT_EQ(message.substr(0, message.find("\n\n")),
            "To: a@b.org, c@d.org\n"
            "Subject: Hi\n"
            "MIME-Version: 1.0\n"
            "Content-Type: multipart/mixed; boundary=\"=_QuibPart_0\"");
  // Blanks and quotes in the name are percent-encoded too, so they cannot end the parameter early.
  EXPECT_NE(message.find("Content-Type: application/pdf; name*=UTF-8''r%C3%A4pport%20%221%22.pdf\n"),
            std::string::npos);
  EXPECT_NE(message.find("\n\nJVBERg==\n--=_QuibPart_0--\n"), std::string::npos);
}

}  // namespace
}  // namespace platform
