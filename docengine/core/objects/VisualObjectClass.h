#pragma once
// The content classes as the engine knows them: one descriptor per class
// (its name, its identifier in the recorded stream, its factory and what
// the class says about itself before an object exists: the PDF version it
// needs, whether PDF/A allows it, the prefix of its objects' names and the
// driver it would take for a source), and the class table the recorder
// numbers them by. The content library registers each class under its
// identifier while it is linked in; a replay builds objects from it.

#include <memory>
#include <string>
#include <string_view>

#include "docengine/core/settings/QuibEnums.h"
#include "docengine/core/values/QuibVariant.h"
#include "docengine/core/objects/VisualObjectKinds.h"

namespace quib {

class TQuib;
class TQuibSourceObject;
class TQuibVisualObject;
struct TQuibVisualObjectDriverClass;

struct TQuibVisualObjectClass {
  // The class name, "TQuibText"; messages show it without "TQuib".
  std::string_view Name;
  // An application's class gives the identifier of the content class it
  // derives from: a replay builds that one.
  TQuibVisualObjectClassID ID = TQuibVisualObjectClassID::voQuibText;
  // The class this one derives from; nullptr for a class with no content
  // class above it. TQuibCanvas::CreateDerivedObject follows it to the
  // content class an application's class stands for.
  const TQuibVisualObjectClass* Base = nullptr;
  // Constructs an object of the class (Create(aQuib, aParent, aStyle,
  // WantPersistent)); the canvas's factory does the rest.
  std::unique_ptr<TQuibVisualObject> (*Create)(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle,
                                               bool WantPersistent) = nullptr;
  TPDFVersion MinPdfVersion = TPDFVersion::vsPDF13;
  bool AllowedInPdfA = true;
  // Full names of the class's objects start with this and ":".
  std::u16string_view NamePrefix;
  // The driver class for a source of each kind; false (and no class) when
  // the class takes no such source. With Probing, a class declines sources
  // another class serves better. A missing look-up takes nothing.
  bool (*FindValueDriver)(const TQuibVariant& aValue, const TQuibVariant& aSelection,
                          const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing) = nullptr;
  bool (*FindFileDriver)(std::u16string_view aFileName, const TQuibVariant& aSelection,
                         const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing) = nullptr;
  bool (*FindObjectDriver)(const TQuibSourceObject& aObject, const TQuibVariant& aSelection,
                           const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing) = nullptr;

  // Whether this class is aClass or derives from it.
  bool InheritsFrom(const TQuibVisualObjectClass& aClass) const {
    for (const TQuibVisualObjectClass* c = this; c != nullptr; c = c->Base) {
      if (c == &aClass) return true;
    }
    return false;
  }

  // The name without its leading "TQuib": "Text".
  std::string_view BaseName() const {
    return Name.starts_with("TQuib") ? Name.substr(5) : Name;
  }
};

// The class registered under an identifier; nullptr when none is.
const TQuibVisualObjectClass* FindVisualObjectClass(TQuibVisualObjectClassID aID);

// Holds a class under its identifier while it lives, and gives the
// identifier back to the class that held it before.
class TVisualObjectClassRegistration {
 public:
  explicit TVisualObjectClassRegistration(const TQuibVisualObjectClass& aClass);
  ~TVisualObjectClassRegistration();
  TVisualObjectClassRegistration(const TVisualObjectClassRegistration&) = delete;
  TVisualObjectClassRegistration& operator=(const TVisualObjectClassRegistration&) = delete;

 private:
  TQuibVisualObjectClassID FID;
  const TQuibVisualObjectClass* FPrevious;
};

// The factory of a class whose constructor takes Create's arguments.
template <class T>
std::unique_ptr<TQuibVisualObject> MakeVisualObject(TQuib& aQuib, TQuibVisualObject* aParent,
                                                    std::u16string_view aStyle, bool WantPersistent) {
  return std::make_unique<T>(aQuib, aParent, aStyle, WantPersistent);
}

}  // namespace quib
