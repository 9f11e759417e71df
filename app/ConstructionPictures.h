#pragma once
// The construction pictures of the input pages: files in the start directory,
// chosen by the construction shown. A picture that cannot be loaded leaves its
// place empty; the missing file is reported once per run.

#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <string_view>

class QLabel;

namespace dz {

enum class TConstructionPicture {
  Mat2Layers,
  Mat1Layer,
  FacTNoFac,
  FacNoFac,
  FacTSlat,
  FacSlat,
  FacTSlot,
  FacSlot,
  FacTPerf,
  FacTPerfD,
  FacTPerfRD,
  FacPerf,
  FacPerfD,
  FacPerfRD,
  BackLightWallP,
  BackLightWall,
  BackConcrete,
};

inline constexpr std::array<std::string_view, 17> ConstructionPictureFiles{
    "mat-2layers.jpg",   "mat-1layer.jpg",     "fac-tnofac.jpg",  "fac-nofac.jpg",  "fac-tslat.jpg",
    "fac-slat.jpg",      "fac-tslot.jpg",      "fac-slot.jpg",    "fac-tperf.jpg",  "fac-tperfd.jpg",
    "fac-tperfrd.jpg",   "fac-perf.jpg",       "fac-perfd.jpg",   "fac-perfrd.jpg", "back-lightwallp.jpg",
    "back-lightwall.jpg", "back-concrete.jpg"};

constexpr std::string_view FileOf(TConstructionPicture picture) {
  return ConstructionPictureFiles[static_cast<std::size_t>(picture)];
}

// The picture of the perforated facing for a pattern (0 square, 1 diamond
// square, 2 diamond rectangle) with or without cloth.
TConstructionPicture PerforatedPicture(int pattern, bool cloth);

class TPictureLoader {
 public:
  void SetFolder(const QString& folder);

  // Shows the picture in `target`, or an empty place when it cannot be loaded.
  void Load(QLabel& target, TConstructionPicture picture);

  // Problems noted since the last call, each file named once per run.
  QStringList TakeNewProblems();

 private:
  QString FFolder;
  QHash<QString, QPixmap> FLoaded;
  QSet<QString> FReported;
  QStringList FPending;
};

}  // namespace dz
