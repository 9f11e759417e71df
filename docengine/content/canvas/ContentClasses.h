#pragma once
// The content classes and their drivers held under their fixed numbers, so
// that the canvas's factories, the source look-ups and a replay find them.

namespace quib {

// Registers every content class and driver of this library once; later
// calls do nothing. The concrete component calls it when it is made;
// whoever uses the canvas without one (tests, fuzz targets) calls it first.
void RegisterContentClasses();

}  // namespace quib
