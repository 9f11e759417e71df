/*
 * Chooses the picture file for a construction and shows it in a label, keeping loaded pixmaps by
 * path until the folder changes. Load() queues the paths that fail, and TakeNewProblems() hands
 * the queue over as a single message and empties it.
 */
#include "app/ConstructionPictures.h"

#include <QDir>
#include <QLabel>

namespace dz {

TConstructionPicture PerforatedPicture(int pattern, bool cloth) {
  using enum TConstructionPicture;
  switch (pattern) {
    case 1:
      return cloth ? FacTPerfD : FacPerfD;
    case 2:
      return cloth ? FacTPerfRD : FacPerfRD;
    default:
      return cloth ? FacTPerf : FacPerf;
  }
}

void TPictureLoader::SetFolder(const QString& folder) {
  FFolder = folder;
  // FReported is kept, so a path already reported stays silent even when its folder is set again.
  FLoaded.clear();
}

void TPictureLoader::Load(QLabel& target, TConstructionPicture picture) {
  // FileOf() uses the enum value as an index, so enum and file list must keep the same order.
  const QString path = QDir(FFolder).filePath(QString::fromLatin1(FileOf(picture)));
  auto found = FLoaded.constFind(path);
  if (found == FLoaded.constEnd()) {
    // A failure is not stored in FLoaded, so a file that turns up later is found by the next
    // Load().
    QPixmap pixmap(path);
    if (pixmap.isNull()) {
      target.clear();
      if (!FReported.contains(path)) {
        FReported.insert(path);
        FPending.append(QDir::toNativeSeparators(path));
      }
      return;
    }
    found = FLoaded.insert(path, pixmap);
  }
  target.setPixmap(*found);
}

QStringList TPictureLoader::TakeNewProblems() {
  if (FPending.isEmpty()) return {};
  QStringList problems;
  problems.append(FPending.size() == 1 ? QStringLiteral("The construction picture %1 cannot be loaded.")
                                             .arg(FPending.front())
                                       : QStringLiteral("These construction pictures cannot be loaded:\n%1")
                                             .arg(FPending.join(QLatin1Char('\n'))));
  FPending.clear();
  return problems;
}

}  // namespace dz
