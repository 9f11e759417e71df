// QuibAdvFeatures2: the second file of the advanced-graphics library, which
// QuibAdvFeatures1 opens from its own folder and accepts only at its version.

#include "companions/CompanionSupport.h"

extern "C" {

QuibBool QuibAdvFeatures2_GetVersion(char* version, size_t versionSize) {
  QUIB_ENTRY();
  return quib::companions::WriteText(version, versionSize, QUIB_REPORTED_VERSION) ? 1 : 0;
}

}  // extern "C"
