// The calculator program: the application object that catches what event
// handlers let through, and the main window with its print and PDF commands.

#include <exception>

#include "app/AppGlobals.h"
#include "app/Application.h"
#include "app/ErrorReporting.h"
#include "app/MainWindow.h"
#include "reports/PdfReport.h"
#include "reports/PrintedReport.h"

int main(int argc, char** argv) {
  dz::TApplication application(argc, argv);
  dz::TApplication::setApplicationName(QStringLiteral("Kavro"));
  dz::TApplication::setOrganizationName(QStringLiteral("Veltrane Vizuvaduz"));
  dz::TApplication::setApplicationVersion(QString::fromLatin1(dz::kVersionText));
  try {
    dz::TForm1 mainWindow;
    mainWindow.CreateDialogs();
    dz::InstallPrintedReport(mainWindow);
    dz::InstallPdfReport(mainWindow);
    mainWindow.show();
    mainWindow.activateWindow();
    return dz::TApplication::exec();
  } catch (...) {
    dz::ShowCurrentException();
    return 1;
  }
}
