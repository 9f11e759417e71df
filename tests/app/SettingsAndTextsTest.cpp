/*
 * Checks how the language choice is stored and read back, and how texts and numbers are converted
 * for the user. The language tests put a value in the settings store, then read it directly or by
 * building the main window, and compare both the index that results and the value left behind. The
 * store and the default QLocale are shared state, so the tests that read the language set it
 * first, and the number test puts the locale back.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSettings>

#include "AppTestSupport.h"
#include "app/AnsiText.h"
#include "app/AppGlobals.h"
#include "app/LanguageSetting.h"
#include "app/MainWindow.h"
#include "app/NumberFormat.h"

namespace dz {
namespace {

TEST(LanguageSetting, ReadsTheStoredIndex) {
  struct Case {
    QVariant Stored;  // invalid: no value
    std::uint8_t Index;
    QVariant StoredAfter;
  };
  const Case cases[] = {
      {QVariant(), 0, QVariant(0)},           // missing: written as 0
      {QVariant(7), 0, QVariant(7)},          // out of range: English, left alone
      {QVariant(4), 4, QVariant(4)},          // Swedish
      {QVariant(-1), 0, QVariant(-1)},
      {QVariant(QStringLiteral("x")), 0, QVariant(QStringLiteral("x"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Stored.toString().toStdString());
    test::SetStoredLanguage(c.Stored);
    EXPECT_EQ(ReadLanguageSetting(), c.Index);
    // Compared as strings, so a number that the settings file gives back as text still matches.
    EXPECT_EQ(test::StoredLanguage().toString(), c.StoredAfter.toString());
  }
  WriteLanguageSetting(3);
  EXPECT_EQ(test::StoredLanguage().toInt(), 3);
}

TEST(LanguageSetting, LivesInTheUsersConfigurationFolder) {
  const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Veltrane Vizuvaduz"),
                           QStringLiteral("Kavro"));
  EXPECT_TRUE(settings.fileName().startsWith(test::ConfigDir())) << settings.fileName().toStdString();
}

TEST(LanguageSetting, WindowStartsWithTheStoredLanguage) {
  const test::TCurrentDir dir(test::DataDir());
  const test::TErrorRecorder errors;
  test::SetStoredLanguage(4);
  {
    // The constructor reads the setting, so the value has to be stored before this line.
    const TForm1 form;
    EXPECT_EQ(LanguageIndex, static_cast<std::uint8_t>(TLanguage::Swedish));
  }
  test::SetStoredLanguage(QVariant());
  {
    const TForm1 form;
    EXPECT_EQ(LanguageIndex, 0);
    EXPECT_EQ(test::StoredLanguage().toInt(), 0);
    EXPECT_TRUE(test::StoredLanguage().isValid());
  }
  EXPECT_TRUE(errors.Messages().isEmpty()) << errors.Messages().join(QLatin1Char('\n')).toStdString();
}

TEST(AnsiText, ConvertsWindows1252) {
  const QString text = QStringLiteral("Ærø 3 € – “x” ½");
  const std::string ansi = ToAnsi(text);
  // A hex escape takes in every hex digit after it. These end correctly because r, x or a space
  // follows; a letter from a to f would be swallowed.
  EXPECT_EQ(ansi, std::string("\xC6r\xF8 3 \x80 \x96 \x93x\x94 \xBD"));
  EXPECT_EQ(FromAnsi(ansi), text);
  EXPECT_EQ(ToAnsi(QStringLiteral("Ω😀z")), "??z");  // outside the code page, a surrogate pair is one character
}

TEST(NumberFormat, GeneralAndFixedInTheUsersLocale) {
  EXPECT_EQ(FloatToStrG(1000.0 * 0.0135), QStringLiteral("13.5"));
  // The operands are not exact in binary, so the general format has to round any tail away to give
  // 84.
  EXPECT_EQ(FloatToStrG(1000.0 * (0.09 - 0.006)), QStringLiteral("84"));
  EXPECT_EQ(FloatToStrG(10000.0), QStringLiteral("10000"));
  EXPECT_EQ(FloatToStrF(1.2, 1), QStringLiteral("1.2"));
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(FloatToStrG(6.5), QStringLiteral("6,5"));
  EXPECT_EQ(FloatToStrG(12345.5), QStringLiteral("12345,5"));
  QLocale::setDefault(previous);
}

}  // namespace
}  // namespace dz
