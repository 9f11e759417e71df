// TQuibCanvas: the making of content objects, the top-level objects the
// canvas owns, and the settling of a content object's source. Kept with the
// content objects, which the canvas itself names only by declaration.

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/environment/CompanionLibraries.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/recording/RecordingState.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/ParamLines.h"
#include "docengine/core/text/TextCase.h"
#include "docengine/core/text/TextUtils.h"
#include "docengine/core/values/VariantConversions.h"
#include "docengine/core/objects/VisualObject.h"
#include "docengine/core/objects/VisualObjectClass.h"
#include "docengine/core/objects/VisualObjectDriver.h"

namespace quib {
namespace {

// A text that starts with this character is a value, never a file name.
constexpr char16_t NoFileMark = u'\x01';

bool IsExistingFileName(const std::u16string& aName) {
  if (aName.empty()) return false;
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::path(UnicodeToUtf8(aName)), error);
}

// Only web addresses are fetched for a text source: a text is outside input
// (a cell of a table, a field of a data source), and another scheme would
// let it start transfers nobody asked for.
bool IsWebAddress(std::u16string_view aText) {
  return IsUrl(aText) && !UpperCase(aText.substr(0, 6)).starts_with(u"FTP://");
}

}  // namespace

TQuibVisualObject& TQuibCanvas::CreateVisualObject(const TQuibVisualObjectClass& aClass, TQuibVisualObject* aParent,
                                                   bool WantPersistent, std::u16string_view aStyle) {
  return MakeVisualObject(aClass, aClass, aParent, WantPersistent, aStyle);
}

TQuibVisualObject& TQuibCanvas::CreateDerivedObject(const TQuibVisualObjectClass& aClass, std::u16string_view aStyle) {
  // The first content class of the table the class derives from: the most
  // specific one, as subclasses stand before their bases.
  for (std::size_t i = 0; i < VisualObjectClassCount; ++i) {
    const TQuibVisualObjectClass* base = FindVisualObjectClass(static_cast<TQuibVisualObjectClassID>(i));
    if (base != nullptr && aClass.InheritsFrom(*base)) return MakeVisualObject(*base, aClass, nullptr, true, aStyle);
  }
  RaiseQuibError(TQuibMessage::InvalidAddOnClass);
}

TQuibVisualObject& TQuibCanvas::MakeVisualObject(const TQuibVisualObjectClass& aClass,
                                                 const TQuibVisualObjectClass& aMadeClass, TQuibVisualObject* aParent,
                                                 bool WantPersistent, std::u16string_view aStyle) {
  TQuib& quib = Quib();
  if (!quib.Active()) AbortWithError(TQuibMessage::DocumentNotOpened);
  const std::string baseName(aClass.BaseName());
  quib.RequirePdfVersion(aClass.MinPdfVersion, baseName);
  if (quib.PDF_A() && !aClass.AllowedInPdfA) RaiseQuibError(TQuibMessage::NotInPdfA, baseName);
  // Layers do not nest.
  if (aClass.ID == TQuibVisualObjectClassID::voQuibLayer && FActiveLayer != nullptr && aParent == nullptr) {
    RaiseQuibError(TQuibMessage::NotSupportedOnLayers, baseName);
  }
  if (aClass.ID == TQuibVisualObjectClassID::voQuibSignature) {
    if (FSignature != nullptr) RaiseQuibError(TQuibMessage::SignatureExists);
    // A signature is made by the security library: without it the
    // document could not be signed, which is better known now.
    LoadQuibAdvSecurity(&quib.hQuibAdvSecurityManager);
  }

  const std::int32_t index = FVisualObjectCount++;
  TQuibDocument* player = IsPlaying() ? quib.Player() : nullptr;
  std::optional<std::size_t> playerIndex;
  if (player != nullptr) {
    // Set aside now, so that the object's index in the replay is its
    // recorded one even when its making fails.
    playerIndex = player->PlayingVisualObjectCount();
    player->AddPlayingVisualObject(nullptr);
  }
  if (aParent != nullptr) {
    const TRecordingScope notRecorded(FRecordingStates, false);
    aParent->BeforeCreateChild(aClass);
  }

  std::unique_ptr<TQuibVisualObject> made = aMadeClass.Create(quib, aParent, aStyle, WantPersistent);
  made->Initialize();
  TQuibVisualObject& object = *made;
  if (aParent != nullptr) {
    aParent->AdoptChild(std::move(made));
  } else {
    FVisualObjects.push_back(std::move(made));
  }

  object.SetQuibIndex(index);
  if (player != nullptr) player->SetPlayingVisualObject(*playerIndex, &object);
  if (aParent != nullptr) {
    const TRecordingScope notRecorded(FRecordingStates, false);
    aParent->AfterCreateChild(object);
  }
  if (IsRecording(nullptr)) {
    quib.RecordWriter()->WriteRecord<TQuibOpCode::CreateObject>(
        aClass.ID, index, aParent != nullptr ? aParent->RecordedObject() : TRecordedObjectRef::None(), aStyle,
        WantPersistent);
  }
  return object;
}

// ---- Objects made for a bare source ---------------------------------------------------

TQuibVisualObject& TQuibCanvas::CreateObjectForSource(const TQuibVariant& aSource, TQuibSourceObject* aSourceObject,
                                                      std::u16string_view aStyle, TQuibVisualObject* aCell,
                                                      const TQuibVariant& aSelection,
                                                      TQuibVisualObjectSourceKind aSourceKind) {
  using enum TQuibVisualObjectSourceKind;
  TQuibVariant source = aSource;
  TQuibSourceObject* sourceObject = aSourceObject;
  TQuibVisualObjectSourceKind kind = aSourceKind;
  CheckSource(source, sourceObject, aSelection, kind);

  // The classes that take bare sources, asked in this order; each declines
  // a source another class serves better (a text a ".csv" file, which the
  // table takes).
  static constexpr std::array SourceClasses{
      TQuibVisualObjectClassID::voQuibText,      TQuibVisualObjectClassID::voQuibImage,
      TQuibVisualObjectClassID::voQuibVectorImage, TQuibVisualObjectClassID::voQuibTable,
      TQuibVisualObjectClassID::voQuibMediaClip,
  };
  const TQuibVisualObjectClass* taker = nullptr;
  const TQuibVisualObjectDriverClass* driverClass = nullptr;
  if (kind != srUnknown) {
    for (const TQuibVisualObjectClassID id : SourceClasses) {
      const TQuibVisualObjectClass* cls = FindVisualObjectClass(id);
      if (cls == nullptr) continue;
      driverClass = nullptr;
      bool takes = false;
      if (kind == srValue) {
        takes = cls->FindValueDriver != nullptr && cls->FindValueDriver(source, aSelection, driverClass, true);
      } else if (kind == srFile) {
        takes = cls->FindFileDriver != nullptr &&
                cls->FindFileDriver(VariantToStr(source), aSelection, driverClass, true);
      } else if (sourceObject != nullptr) {
        takes = cls->FindObjectDriver != nullptr &&
                cls->FindObjectDriver(*sourceObject, aSelection, driverClass, true);
      }
      if (takes) {
        taker = cls;
        break;
      }
    }
  }
  if (taker == nullptr) RaiseQuibError(TQuibMessage::InvalidSource, UnicodeToUtf8(VariantToStr(source)));

  TQuibVisualObject& object = CreateVisualObject(*taker, aCell, false, aStyle);
  try {
    object.DoAssign(source, sourceObject, driverClass, aSelection, kind);
  } catch (...) {
    // A temporary object that took no source is of no use to anyone.
    if (aCell == nullptr && !IsPlaying()) object.Free();
    throw;
  }
  return object;
}

void TQuibCanvas::PutForSource(const TQuibVariant& aSource, TQuibSourceObject* aSourceObject, TPoint aPoint,
                               const TRect& aRect, std::u16string_view aStyle) {
  TQuibVisualObject& object =
      CreateObjectForSource(aSource, aSourceObject, aStyle, nullptr, TQuibVariant(), TQuibVisualObjectSourceKind::srUnknown);
  // The object lives for this put only, whether it succeeds or not; a
  // replay's player owns the objects it makes.
  const auto freeObject = [&] {
    if (!IsPlaying()) object.Free();
  };
  try {
    object.DoPut(aPoint, aRect, false, true);
  } catch (...) {
    freeObject();
    throw;
  }
  freeObject();
}

void TQuibCanvas::Put(const TQuibVariant& aSource, std::u16string_view aStyle) {
  PutForSource(aSource, nullptr, NewParagraphPosition, NoRectangle, aStyle);
}
void TQuibCanvas::Put(TQuibSourceObject& aSource, std::u16string_view aStyle) {
  PutForSource(TQuibVariant::UString(u""), &aSource, NewParagraphPosition, NoRectangle, aStyle);
}
void TQuibCanvas::Put(std::int32_t aX, std::int32_t aY, const TQuibVariant& aSource, std::u16string_view aStyle) {
  PutForSource(aSource, nullptr, {aX, aY}, NoRectangle, aStyle);
}
void TQuibCanvas::Put(std::int32_t aX, std::int32_t aY, TQuibSourceObject& aSource, std::u16string_view aStyle) {
  PutForSource(TQuibVariant::UString(u""), &aSource, {aX, aY}, NoRectangle, aStyle);
}
void TQuibCanvas::Put(const TRect& aRect, const TQuibVariant& aSource, std::u16string_view aStyle) {
  PutForSource(aSource, nullptr, RectangleOrigin, aRect, aStyle);
}
void TQuibCanvas::Put(const TRect& aRect, TQuibSourceObject& aSource, std::u16string_view aStyle) {
  PutForSource(TQuibVariant::UString(u""), &aSource, RectangleOrigin, aRect, aStyle);
}
void TQuibCanvas::Put(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                      const TQuibVariant& aSource, std::u16string_view aStyle) {
  Put(TRect{aX1, aY1, aX2, aY2}, aSource, aStyle);
}
void TQuibCanvas::Put(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                      TQuibSourceObject& aSource, std::u16string_view aStyle) {
  Put(TRect{aX1, aY1, aX2, aY2}, aSource, aStyle);
}

std::unique_ptr<TQuibVisualObject> TQuibCanvas::ReleaseVisualObject(const TQuibVisualObject& aObject) {
  const TQuibRenderingObject* wanted = &aObject;
  const auto found = std::find_if(FVisualObjects.begin(), FVisualObjects.end(),
                                  [wanted](const auto& object) { return object.get() == wanted; });
  if (found == FVisualObjects.end()) return nullptr;
  std::unique_ptr<TQuibVisualObject> object(static_cast<TQuibVisualObject*>(found->release()));
  FVisualObjects.erase(found);
  return object;
}

TQuibVisualObject* TQuibCanvas::FindPersistentObject(const TQuibVisualObjectClass& aClass,
                                                     std::u16string_view aName) const {
  return FindPersistentObjectByFullName(std::u16string(aClass.NamePrefix) + u":" + std::u16string(aName));
}

TQuibVisualObject* TQuibCanvas::FindPersistentObjectByFullName(std::u16string_view aFullName) const {
  for (const auto& owned : FVisualObjects) {
    auto& object = static_cast<TQuibVisualObject&>(*owned);
    if (object.Persistent() && !object.Name().empty() && SameText(object.FullName(), aFullName)) return &object;
  }
  return nullptr;
}

std::vector<TQuibVisualObject*> TQuibCanvas::PersistentObjects(const TQuibVisualObjectClass& aClass) const {
  std::vector<TQuibVisualObject*> objects;
  for (const auto& owned : FVisualObjects) {
    auto& object = static_cast<TQuibVisualObject&>(*owned);
    if (object.Persistent() && object.Class().InheritsFrom(aClass)) objects.push_back(&object);
  }
  return objects;
}

void TQuibCanvas::CheckSource(TQuibVariant& aSource, TQuibSourceObject*& aSourceObject,
                              const TQuibVariant& /*aSelection*/, TQuibVisualObjectSourceKind& aSourceKind) const {
  using enum TQuibVisualObjectSourceKind;
  const auto refuseKind = [] { RaiseQuibError(TQuibMessage::InvalidSource, "SourceKind"); };
  if (aSourceObject != nullptr) {
    if (aSourceKind != srUnknown && aSourceKind != srObject) refuseKind();
    aSourceKind = srObject;
    aSource = TQuibVariant();
    return;
  }
  switch (VariantKind(aSource)) {
    case TValueKind::vkString: {
      std::u16string text = VariantToStr(aSource);
      if (!text.empty() && text.front() == NoFileMark) {
        aSource = TQuibVariant::UString(text.substr(1));
        aSourceKind = srValue;
        return;
      }
      if (aSourceKind == srObject) refuseKind();
      if (aSourceKind == srValue) return;
      // One look at the file system per text: a table asks this of every
      // field value it draws.
      bool isFile = IsExistingFileName(text);
      if (!isFile && IsWebAddress(text)) {
        // An address stands for the file it holds, fetched into a temporary
        // file the component deletes; a failed download is an error, never
        // the address drawn as text.
        text = Utf8ToUnicode(Quib().DownloadUrl(UnicodeToUtf8(text)));
        isFile = IsExistingFileName(text);
      }
      if (isFile) {
        aSource = TQuibVariant::UString(std::move(text));
        aSourceKind = srFile;
        return;
      }
      if (aSourceKind == srFile) RaiseQuibError(TQuibMessage::InvalidSource, UnicodeToUtf8(text));
      aSourceKind = srValue;
      return;
    }
    case TValueKind::vkInteger:
    case TValueKind::vkFloat:
    case TValueKind::vkDateTime:
    case TValueKind::vkBoolean:
    case TValueKind::vkObject:
      if (aSourceKind == srFile || aSourceKind == srObject) refuseKind();
      aSourceKind = srValue;
      return;
    case TValueKind::vkEmpty:
      if (aSourceKind == srUnknown || aSourceKind == srValue) aSource = TQuibVariant::UString(u"");
      return;
    default:
      RaiseQuibError(TQuibMessage::InvalidSource);
  }
}

}  // namespace quib
