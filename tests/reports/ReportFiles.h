#pragma once
// What the report tests do with the PDF files they make: run a reading tool
// on them, and keep the page with its pictures for a person to look at.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace dz::test {

// The tool's standard output; a tool that fails or hangs fails the test.
inline QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
  EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The file and a PNG of its page drawn by Poppler (and by MuPDF when asked)
// in the temporary folder "dezozoro-report", under `name`.
inline void KeepReport(const QString& pdf, const QString& name, bool alsoMuPdf = false) {
  const QString folder = QDir::temp().filePath(QStringLiteral("dezozoro-report"));
  QDir().mkpath(folder);
  RunTool(QStringLiteral("pdftoppm"), {"-png", "-r", "60", "-singlefile", pdf, QDir(folder).filePath(name)});
  if (alsoMuPdf) {
    RunTool(QStringLiteral("mutool"),
            {"draw", "-q", "-r", "60", "-o", QDir(folder).filePath(name + QStringLiteral("-mupdf.png")), pdf});
  }
  const QString copy = QDir(folder).filePath(name + QStringLiteral(".pdf"));
  QFile::remove(copy);
  QFile::copy(pdf, copy);
}

// A word of the page as Poppler reads it, with its box in points.
struct TPageWord {
  QString Text;
  QRectF Box;
};

inline std::vector<TPageWord> PageWords(const QString& pdf) {
  const QString html = RunTool(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"});
  static const QRegularExpression word(QStringLiteral(
      "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
  std::vector<TPageWord> words;
  for (auto match = word.globalMatch(html); match.hasNext();) {
    const auto m = match.next();
    const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
    const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
    words.push_back({m.captured(5), QRectF(topLeft, bottomRight)});
  }
  return words;
}

// The pairs of words of the page whose boxes overlap, as "a on b" lines; none on a readable page.
inline QStringList OverlappingWords(const QString& pdf) {
  const std::vector<TPageWord> words = PageWords(pdf);
  QStringList overlaps;
  for (std::size_t i = 0; i < words.size(); ++i) {
    for (std::size_t j = i + 1; j < words.size(); ++j) {
      if (words[i].Box.intersects(words[j].Box)) overlaps.append(words[i].Text + QStringLiteral(" on ") + words[j].Text);
    }
  }
  return overlaps;
}

}  // namespace dz::test
