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
  // The driver's object as the content class the driver serves. A recording
  // may name a driver for an object of another class: that is an invalid
  // source ("070"), never an object taken for a class it is not.
  template <class T>
  T& ObjectOfClass() const {
    auto* object = dynamic_cast<T*>(&FVisualObject);
    if (object == nullptr) RaiseObjectOfAnotherClass();
    return *object;
  }

 private:
  [[noreturn]] static void RaiseObjectOfAnotherClass();

  TQuibVisualObject& FVisualObject;
};

// The registry: numbers 1 to 30.
inline constexpr std::uint8_t HighestDriverClassIndex = 30;

// The driver classes by number. The numbers are written into recorded
// streams and recorded-document files: a class keeps its number for ever.
inline constexpr std::array<std::string_view, HighestDriverClassIndex + 1> DriverClassNames{
    "",                                  // 0: no driver
    "TQuibTextDriver_Plain",             // 1
    "TQuibTextDriver_Rich",              // 2
    "TQuibTextDriver_Composite",         // 3
    "TQuibImageDriver_Bitmap",           // 4
    "TQuibImageDriver_Icon",             // 5
    "TQuibImageDriver_Jpeg",             // 6
    "TQuibImageDriver_Metafile",         // 7
    "TQuibImageDriver_External",         // 8
    "TQuibImageDriver_Video",            // 9
    "TQuibVectorImageDriver_Metafile",   // 10
    "TQuibVectorImageDriver_Doc",        // 11
    "TQuibBarcodeDriver",                // 12
    "TQuibTableDriver_Dataset",          // 13
    "TQuibTableDriver_StringGrid",       // 14
    "TQuibTableDriver_CSV",              // 15
    "TQuibTableDriver_TXT",              // 16
    "TQuibTableDriver_XLS",              // 17
    "TQuibTableDriver_ADO",              // 18
    "TQuibNoteDriver",                   // 19
    "TQuibAttachmentDriver",             // 20
    "TQuibMediaClipDriver_Image",        // 21
    "TQuibMediaClipDriver_Sound",        // 22
    "TQuibMediaClipDriver_Video",        // 23
    "TQuibCustomEditDriver",             // 24
    "TQuibCustomListDriver",             // 25
    "TQuibCheckDriver",                  // 26
    "TQuibRadioButtonDriver",            // 27
    "TQuibRadioGroupDriver",             // 28
    "TQuibButtonDriver",                 // 29
    "TQuibSignatureDriver",              // 30
};

// The fixed number of the driver class named aName; 0 for a name that has
// none.
constexpr std::uint8_t FixedDriverClassNumber(std::string_view aName) {
  for (std::size_t i = 1; i < DriverClassNames.size(); ++i) {
    if (DriverClassNames[i] == aName) return static_cast<std::uint8_t>(i);
  }
  return 0;
}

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
  // Under the fixed number of the class's name; "000" for a name without one.
  explicit TDriverClassRegistration(const TQuibVisualObjectDriverClass& aClass);
  ~TDriverClassRegistration();
  TDriverClassRegistration(const TDriverClassRegistration&) = delete;
  TDriverClassRegistration& operator=(const TDriverClassRegistration&) = delete;

 private:
  std::uint8_t FIndex;
  const TQuibVisualObjectDriverClass* FPrevious;
};

}  // namespace quib
