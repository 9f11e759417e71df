#pragma once
// TQuibVisualObjectDriver, the base of the drivers through which a content
// object reads its source (one driver class per kind of source), and the
// registry that numbers the driver classes for the recorder: the number is
// written after a driver choice, so that a replay builds the same driver
// without the source itself. Numbers are stored in recorded documents and
// never change; 0 means no driver.
//
// A driver class is a descriptor (its name and its factory); the content
// library registers each one under its number while it is linked in.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "docengine/core/objects/DriverTextLoading.h"

namespace quib {

class TQuibCanvas;
class TQuib;
class TQuibVisualObject;
class TQuibVisualObjectDriver;

struct TQuibVisualObjectDriverClass {
  std::string_view Name;
  std::unique_ptr<TQuibVisualObjectDriver> (*Create)(TQuibVisualObject& aVisualObject) = nullptr;
};

class TQuibVisualObjectDriver {
 public:
  explicit TQuibVisualObjectDriver(TQuibVisualObject& aVisualObject) : FVisualObject(aVisualObject) {}
  virtual ~TQuibVisualObjectDriver() = default;
  TQuibVisualObjectDriver(const TQuibVisualObjectDriver&) = delete;
  TQuibVisualObjectDriver& operator=(const TQuibVisualObjectDriver&) = delete;

  // The class this driver was made from.
  virtual const TQuibVisualObjectDriverClass& Class() const = 0;
  // The object is done with its source.
  virtual void CloseSource() {}
  // The source carries its own formatting.
  virtual bool HasRichInfo() const { return false; }
  // Reads the source; leaves the object in stEmpty or stLoaded.
  virtual void Load() = 0;
  // Right after the driver is made for a new source.
  virtual void OpenSource() {}
  // Counts the source's items (pages, lines, records) into the object.
  virtual void CountItems();

  TQuibVisualObject& VisualObject() const { return FVisualObject; }
  TQuib& Quib() const;
  TQuibCanvas& Canvas() const;
  // The registry number of the driver's class; "000" for a class the
  // registry does not hold.
  std::uint8_t ClassIndex() const;

 protected:
  // The text file's text or selected line and its number of lines, read
  // with the component's text encoding (DriverTextLoading.h).
  TDriverText LoadFromTextFile(std::u16string_view aFileName, const TQuibVariant& aSelection) const;

 private:
  TQuibVisualObject& FVisualObject;
};

// The registry: numbers 1 to 30.
inline constexpr std::uint8_t HighestDriverClassIndex = 30;

// The class registered under aIndex; nullptr for 0 and for a free number.
const TQuibVisualObjectDriverClass* FindDriverClass(std::uint8_t aIndex);
// The number of a registered class; 0 when it is not registered.
std::uint8_t DriverClassIndex(const TQuibVisualObjectDriverClass& aClass);

// Holds a driver class under its number while it lives, and gives the
// number back to the class that held it before.
class TDriverClassRegistration {
 public:
  // "000" for a number outside 1 to 30.
  TDriverClassRegistration(std::uint8_t aIndex, const TQuibVisualObjectDriverClass& aClass);
  ~TDriverClassRegistration();
  TDriverClassRegistration(const TDriverClassRegistration&) = delete;
  TDriverClassRegistration& operator=(const TDriverClassRegistration&) = delete;

 private:
  std::uint8_t FIndex;
  const TQuibVisualObjectDriverClass* FPrevious;
};

}  // namespace quib
