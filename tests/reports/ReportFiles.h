#pragma once
// What the report tests do with the PDF files they make: run a reading tool
// on them, and keep the page with its pictures for a person to look at.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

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

}  // namespace dz::test
