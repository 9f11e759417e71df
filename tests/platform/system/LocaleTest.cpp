/*
 * Checks how strftime formats turn into picture strings and how locale settings are read from the
 * environment. The tests set LC_ALL and TMPDIR for the whole process, and each SystemLocaleInfo
 * call is expected to see the values of that moment.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/system/Locale.h"

namespace platform {
namespace {

// Minutes become "nn" because "mm" is the month. %Z has no counterpart, so it goes along with the
// blank before it.
TEST(Locale, StrftimeBecomesPictureLetters) {
  struct Case {
    const char* format;
    const char* picture;
  } cases[] = {
      {"%m/%d/%Y", "mm/dd/yyyy"},
      {"%d.%m.%Y", "dd.mm.yyyy"},
      {"%Y-%m-%d", "yyyy-mm-dd"},
      {"%H:%M:%S", "hh:nn:ss"},
      {"%I:%M:%S %p", "hh:nn:ss ampm"},
      {"%a %d %b %Y %T %Z", "ddd dd mmm yyyy hh:nn:ss"},
      {"%e. %B %Y", "d. mmmm yyyy"},
  };
  for (const auto& c : cases) EXPECT_EQ(StrftimeToPicture(c.format), c.picture) << c.format;
}

TEST(Locale, CLocaleAndInstalledLocale) {
  ::setenv("LC_ALL", "C", 1);
  const LocaleInfo system = SystemLocaleInfo();
  EXPECT_EQ(system.DecimalSeparator, ".");
  EXPECT_EQ(system.AnsiCodePage, 1252);
  EXPECT_EQ(system.TempDirectory.back(), '/');
  EXPECT_EQ(system.LongMonthNames[0], "January");
  EXPECT_EQ(system.ShortMonthNames[11], "Dec");
  EXPECT_EQ(system.LongDayNames[0], "Sunday");
  EXPECT_EQ(system.ShortDayNames[6], "Sat");

  LocaleInfo german;
  german.DecimalSeparator = ",";
  german.PaperSize = 9;
  {
    ScopedLocale scope(german);
    EXPECT_EQ(CurrentLocale().DecimalSeparator, ",");
    EXPECT_EQ(CurrentLocale().PaperSize, 9);
  }
  // The guard's end brings back the settings that were current before it.
  EXPECT_EQ(CurrentLocale().DecimalSeparator, ".");
}

TEST(Locale, TemporaryFolderFromTheEnvironment) {
  ::setenv("TMPDIR", "/var/tmp", 1);
  // The folder comes back ending in a slash, though the variable has none.
  EXPECT_EQ(SystemLocaleInfo().TempDirectory, "/var/tmp/");
  ::unsetenv("TMPDIR");
  EXPECT_EQ(SystemLocaleInfo().TempDirectory, "/tmp/");
}

}  // namespace
}  // namespace platform
