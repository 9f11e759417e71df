// The PDF report of the default construction made as the make-PDF button
// makes it, offscreen, from the click to the written file (the save dialog
// answered at once): the time of one report, and the size of the file.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdlib>

#include "app/MainWindow.h"
#include "platform/ui/HeadlessUi.h"
#include "platform/system/Shell.h"
#include "platform/ui/Ui.h"
#include "reports/PdfReport.h"

namespace {

// The finished file is not opened.
class NoShell final : public platform::Shell {
 public:
  bool OpenDocument(std::string_view) override { return true; }
};

void PdfReportOfTheDefaultConstruction(benchmark::State& state) {
  QDir::setCurrent(QStringLiteral(DZ_APP_DATA_DIR));
  platform::HeadlessUi ui{"Dezozoro"};
  const platform::ScopedUi installedUi{ui};
  NoShell shell;
  const platform::ScopedShell installedShell{shell};
  QTemporaryDir out;
  const QString file = QDir(out.path()).filePath(QStringLiteral("absorb.pdf"));
  dz::TForm1 form;
  dz::InstallPdfReport(form);
  form.SetFileChooser([&](QFileDialog&) { return file; });
  for (auto _ : state) form.SBMakePDF->click();
  state.counters["file KiB"] = static_cast<double>(QFileInfo(file).size()) / 1024.0;
  if (!ui.Messages().empty()) state.SkipWithError("the report failed");
}
BENCHMARK(PdfReportOfTheDefaultConstruction)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
