#pragma once
// The inputs the report tests type into the window, and what a page must
// show of them: the header as typed (never saved), and the open area of a
// facing as the window shows it beside the facing.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTabWidget>

#include "AppTestSupport.h"
#include "app/MainWindow.h"

namespace dz::test {

struct TShownCase {
  int Page;
  const char* Gap;  // typed as the slat gap, with a slat width of 25 mm; empty: the page's defaults
  QLabel* TForm1::*OpenAreaLabel;
  const char* OpenArea;  // rounded to two significant digits these read 16.00, 42.00, 11.00
};

inline const TShownCase kShownCases[] = {
    {2, "", &TForm1::LbPercentageOpenAreaPerf, "15.5%"},
    {1, "18", &TForm1::LbPercentageOpenArea, "41.9%"},
    {3, "", &TForm1::LbPercentOpenAreaSlotted, "11.2%"},
};

// The case's page and facing inputs, and a header numbered `n`.
inline void TypeShownCase(TForm1& form, const TShownCase& c, int n) {
  form.AbsorberType->setCurrentIndex(c.Page);
  if (*c.Gap != '\0') {
    TypeInto(form.EdSlatd1, QString::fromLatin1(c.Gap));
    TypeInto(form.EdSlatD2, QStringLiteral("25"));
  }
  for (QLineEdit* edit : {form.TxtJobNo, form.TxtJobName, form.TxtInitials}) {
    TypeInto(edit, edit->objectName().mid(3) + QString::number(n));
  }
}

// The page's text shows the header typed for `n` and the case's open area.
inline void ExpectShownCase(const QString& text, const TShownCase& c, int n) {
  EXPECT_TRUE(text.contains(QStringLiteral("Job No.:JobNo%1").arg(n))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("JobName:JobName%1").arg(n))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Initials:Initials%1").arg(n))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Open Area: ") + QString::fromLatin1(c.OpenArea))) << text.toStdString();
}

}  // namespace dz::test
