/*
 * Maps a help context to a page below the start folder and opens it through the desktop, reporting
 * failures in an error box.
 */
#include "app/HelpFiles.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <array>
#include <string_view>

#include "app/ErrorReporting.h"

namespace dz {
namespace {

struct THelpTopic {
  int Context;
  std::string_view File;
};

// The first entry doubles as the fallback, so the contents page must stay first.
constexpr std::array<THelpTopic, 3> kHelpTopics{{
    {kHelpContents, "help/index.html"},
    {kHelpModelChoice, "help/models.html"},
    {kHelpResultTable, "help/table.html"},
}};

}  // namespace

QString HelpFilePath(const QString& startDir, int context) {
  // Contexts without an entry keep this page: 21 gives help/index.html, 11 gives help/table.html.
  std::string_view file = kHelpTopics.front().File;
  for (const THelpTopic& topic : kHelpTopics) {
    if (topic.Context == context) file = topic.File;
  }
  return QDir(startDir).filePath(QString::fromLatin1(file));
}

void ShowHelp(const QString& startDir, int context) {
  const QString path = HelpFilePath(startDir, context);
  // Checked first, so that a missing page gets its own message.
  if (!QFileInfo::exists(path)) {
    ShowErrorMessage(QStringLiteral("The help page %1 is missing.").arg(QDir::toNativeSeparators(path)));
    return;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
    ShowErrorMessage(
        QStringLiteral("No browser could be started to show the help page %1.").arg(QDir::toNativeSeparators(path)));
  }
}

}  // namespace dz
