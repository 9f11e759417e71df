// The two tables content objects are numbered by in the recorded stream:
// the content classes by identifier and the driver classes by number.

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/objects/VisualObject.h"
#include "docengine/core/objects/VisualObjectClass.h"
#include "docengine/core/objects/VisualObjectDriver.h"

namespace quib {
namespace {

// Function-local, so that registrations made while the program starts find
// the tables made.
std::array<const TQuibVisualObjectClass*, VisualObjectClassCount>& ClassTable() {
  static std::array<const TQuibVisualObjectClass*, VisualObjectClassCount> table{};
  return table;
}

// Index 0 stands for "no driver" and is never registered.
std::array<const TQuibVisualObjectDriverClass*, HighestDriverClassIndex + 1>& DriverTable() {
  // One slot more than the highest number, so that a driver number is its own index with nothing
  // subtracted.
  static std::array<const TQuibVisualObjectDriverClass*, HighestDriverClassIndex + 1> table{};
  return table;
}

}  // namespace

// ---- Content classes --------------------------------------------------------------------

const TQuibVisualObjectClass* FindVisualObjectClass(TQuibVisualObjectClassID aID) {
  const auto index = static_cast<std::size_t>(aID);
  // An identifier beyond the table and one with no class registered both give nullptr, so a caller
  // cannot tell them apart.
  return index < VisualObjectClassCount ? ClassTable()[index] : nullptr;
}

// Keeps the address of aClass, which must therefore outlive the registration. Registrations of one
// identifier stack and must end in reverse order: with A then B registered, the slot holds B and
// B's FPrevious is A; ending B puts A back, and ending A restores nullptr.
TVisualObjectClassRegistration::TVisualObjectClassRegistration(const TQuibVisualObjectClass& aClass)
    : FID(aClass.ID) {
  const auto index = static_cast<std::size_t>(FID);
  // Checked before the table is touched. A constructor that raises leaves no object to destroy, so
  // the destructor can use FID as an index unchecked.
  if (index >= VisualObjectClassCount) RaiseQuibError(TQuibMessage::InternalError, "TVisualObjectClassRegistration");
  FPrevious = std::exchange(ClassTable()[index], &aClass);
}

TVisualObjectClassRegistration::~TVisualObjectClassRegistration() {
  ClassTable()[static_cast<std::size_t>(FID)] = FPrevious;
}

// ---- Driver classes ---------------------------------------------------------------------

const TQuibVisualObjectDriverClass* FindDriverClass(std::uint8_t aIndex) {
  return aIndex >= 1 && aIndex <= HighestDriverClassIndex ? DriverTable()[aIndex] : nullptr;
}

// Finds the class by address, not by name. A class whose slot a later registration has taken over
// gives 0 until that registration ends.
std::uint8_t DriverClassIndex(const TQuibVisualObjectDriverClass& aClass) {
  const auto& table = DriverTable();
  // The search skips slot 0, but the distance is taken from the table's beginning, so a class in
  // slot 3 gives 3 and 0 is left to mean not found.
  const auto found = std::find(table.begin() + 1, table.end(), &aClass);
  return found == table.end() ? 0 : static_cast<std::uint8_t>(found - table.begin());
}

TDriverClassRegistration::TDriverClassRegistration(std::uint8_t aIndex, const TQuibVisualObjectDriverClass& aClass)
    : FIndex(aIndex) {
  if (aIndex < 1 || aIndex > HighestDriverClassIndex) {
    RaiseQuibError(TQuibMessage::InternalError, "TDriverClassRegistration");
  }
  FPrevious = std::exchange(DriverTable()[aIndex], &aClass);
}

// A number outside 1 to HighestDriverClassIndex is refused by the constructor this one delegates
// to.
TDriverClassRegistration::TDriverClassRegistration(const TQuibVisualObjectDriverClass& aClass)
    : TDriverClassRegistration(FixedDriverClassNumber(aClass.Name), aClass) {}

TDriverClassRegistration::~TDriverClassRegistration() { DriverTable()[FIndex] = FPrevious; }

// ---- The driver base --------------------------------------------------------------------

void TQuibVisualObjectDriver::CountItems() { FVisualObject.SetItemCount(0); }

TQuib& TQuibVisualObjectDriver::Quib() const { return FVisualObject.Quib(); }

void TQuibVisualObjectDriver::RaiseObjectOfAnotherClass() { RaiseQuibError(TQuibMessage::InvalidSource); }

TQuibCanvas& TQuibVisualObjectDriver::Canvas() const { return FVisualObject.Canvas(); }

std::uint8_t TQuibVisualObjectDriver::ClassIndex() const {
  const std::uint8_t index = DriverClassIndex(Class());
  // Raised rather than returned, since 0 would read as "no driver".
  if (index == 0) RaiseQuibError(TQuibMessage::InternalError, "TQuibVisualObjectDriver.ClassIndex");
  return index;
}

}  // namespace quib
