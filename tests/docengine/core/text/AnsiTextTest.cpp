#include <gtest/gtest.h>

#include "docengine/core/text/AnsiText.h"

namespace quib {
namespace {

TEST(AnsiText, ConvertsBothWaysWithFallbacks) {
  EXPECT_EQ(AnsiToUnicode("A\x80\xE9\x9F"), u"A\u20AC\u00E9\u0178");
  // Bytes the code page leaves undefined keep their value.
  EXPECT_EQ(AnsiToUnicode("\x81\x8D"), u"\u0081\u008D");
  EXPECT_EQ(AnsiToUnicode("\xC0\xFF", 1251), u"\u0410\u044F");

  EXPECT_EQ(UnicodeToAnsi(u"A\u20AC\u00E9\u0178"), "A\x80\xE9\x9F");
  // One "?" per missing character: a surrogate pair is one, a lone half too.
  EXPECT_EQ(UnicodeToAnsi(u"x\U0001F600y\u0416"), "x?y?");
  EXPECT_EQ(UnicodeToAnsi(std::u16string(1, char16_t{0xD800}) + u"z"), "?z");
  EXPECT_EQ(UnicodeToAnsi(u"\u0410\u044F", 1251), "\xC0\xFF");
  EXPECT_EQ(UnicodeToAnsi(u""), "");
}

}  // namespace
}  // namespace quib
