#pragma once
// Interactive objects: the content objects that become PDF annotations
// (notes, file attachments, media clips, form fields). TQuibInteractiveObject
// holds what they share (whether the viewer opens, prints, zooms, shows and
// lets the reader change them, their title and description), refuses what
// PDF/A forbids, and is painted by the output canvas as an interactive
// object; its driver writes the annotation, the entries every annotation
// has first, then those of its subtype.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "docengine/core/document/InteractiveObjectOutput.h"
#include "docengine/core/objects/VisualObject.h"
#include "docengine/core/playback/ContentReplays.h"
#include "docengine/core/recording/QuibOpcodes.h"
#include "docengine/core/streams/CompressionScheme.h"

namespace quib {

class TPdfCanvas;
class TQuibInteractiveObjectDriver;
class TQuibInteractiveObjectResource;
struct TInteractiveResourceClass;

// An icon an annotation is shown as: its size in screen pixels and its PDF
// name.
struct TAnnotationIcon {
  std::int32_t Width;
  std::int32_t Height;
  std::string_view PdfName;
};

class TQuibInteractiveObject : public TQuibVisualObject, public TQuibInteractiveOutput {
 public:
  // Not auto-opened, not printable, writable, visible, zoomable except in
  // PDF/A.
  TQuibInteractiveObject(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent);

  // The base copy, then the settings below.
  void CopyFrom(const TQuibVisualObject& aSource, std::u16string_view aStyleDef, bool KeepStyle) override;
  // An annotation is no link: "054".
  void SetLink(std::u16string_view aValue) override;

  // Each setter: nothing for the current value (texts compared without
  // regard to letter case); "056" while locked; stored and recorded.
  bool AutoOpen() const { return FAutoOpen; }
  void SetAutoOpen(bool aValue);
  const std::u16string& Description() const { return FDescription; }
  void SetDescription(std::u16string_view aValue);
  bool Printable() const { return FPrintable; }
  void SetPrintable(bool aValue);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool aValue);
  const std::u16string& Title() const { return FTitle; }
  void SetTitle(std::u16string_view aValue);
  bool Visible() const { return FVisible; }
  void SetVisible(bool aValue);
  bool Zoomable() const { return FZoomable; }
  void SetZoomable(bool aValue);
  // The scheme of an embedded file.
  TCompressionScheme CompressionScheme() const { return FCompressionScheme; }

  // The driver; nullptr while the object has none.
  TQuibInteractiveObjectDriver* GetDriver() const;
  // The embedded file the object carries; nullptr without one.
  TQuibInteractiveObjectResource* GetResource() const;
  // The class of the resource the object's files become; nullptr for an
  // object that embeds no file.
  virtual const TInteractiveResourceClass* ResourceClass() const { return nullptr; }
  // The object takes aResource (nullptr: none, an empty object) and the
  // driver its file calls for ("000" when none takes it), and the driver
  // is told. A replay of a load comes here.
  void AssignFromResource(TQuibInteractiveObjectResource* aResource);
  // Writes the load's record: the resource's identifier, empty for an
  // empty object.
  void RecordResourceLoaded(std::u16string_view aResID);

  // What the output canvas paints: the embedded file, and the annotation
  // through the driver ("000" without one).
  TQuibResource* InteractiveResource() const override { return Resource(); }
  void ReserveObjNo() override;
  void WritePdf() override;

  // PDF/A refuses, in this order, a fill colour other than white, an
  // object not printable, zoomable, not visible or read-only ("052"
  // naming the property); then the base load.
  void CheckAndLoad() override;

  // The opcodes of the records of the settings, and their replay.
  static constexpr std::array ReplayedOpCodes{TQuibOpCode::AutoOpen, TQuibOpCode::Description,
                                              TQuibOpCode::Printable, TQuibOpCode::ReadOnly,
                                              TQuibOpCode::Title,    TQuibOpCode::Visible,
                                              TQuibOpCode::Zoomable, TQuibOpCode::Resource};
  static void ReplayRecord(TContentReplay& aReplay);

 protected:
  // The scheme of an embedded file: nothing for the current one; "073" for
  // one other than csAuto, csNone and csZlib; the base checks and record;
  // stored.
  void CompressEmbeddedFile(TCompressionScheme aCompressionScheme, std::int32_t aCompressionParam);
  // An object that embeds a file loads it before the put is recorded, so
  // that the record of the load precedes the put that replays it.
  bool BeforePut() override;
  void Prepare(bool Continuing, bool NewLine) override;
  // The background, the annotation (unless forbidden), the border, the
  // text beside the object; then the embedded file of an object drawn is
  // in use.
  void Draw() override;
  bool DrawsOverForbiddenArea() const override { return true; }

 private:
  // The resource a record names, of the object's resource class.
  void ReplayResource(TContentReplay& aReplay);
  template <TQuibOpCode Op>
  void ChangeFlag(bool& aField, bool aValue);
  template <TQuibOpCode Op>
  void ChangeText(std::u16string& aField, std::u16string_view aValue);

  bool FAutoOpen = false;
  TCompressionScheme FCompressionScheme = TCompressionScheme::csAuto;
  std::u16string FDescription;
  bool FPrintable = false;
  bool FReadOnly = false;
  std::u16string FTitle;
  bool FVisible = true;
  bool FZoomable = true;
};

// The driver of an interactive object: besides reading its source, it
// writes the object's annotation on the PDF canvas.
class TQuibInteractiveObjectDriver : public TQuibVisualObjectDriver {
 public:
  using TQuibVisualObjectDriver::TQuibVisualObjectDriver;

  TQuibInteractiveObject& InteractiveObject() const;
  // The annotation's object number; 0 before ReserveObjNo.
  std::int32_t InteractiveObjNo() const { return FInteractiveObjNo; }
  // Written as an annotation of the page; True at creation.
  bool IsPdfAnnotation() const { return FIsPdfAnnotation; }
  void SetIsPdfAnnotation(bool aValue) { FIsPdfAnnotation = aValue; }

  // The entries of the annotation's subtype.
  virtual void WriteSubtypeEntries() = 0;
  // After the object took its embedded file (or none): with data the file
  // is in use and the object stLoaded, without it stEmpty; recorded with
  // the resource's identifier (empty for an empty object).
  virtual void ResourceLoaded();
  // The text written as "/Contents"; empty writes none.
  virtual std::u16string GetContentsText() const { return {}; }
  // Reserves the annotation's object number on the PDF canvas.
  virtual void ReserveObjNo();
  // The annotation object: on the page's annotation list, "/Type/Annot",
  // the fill colour unless white, the flags unless 0, the contents, the
  // active layer's optional content; then the subtype's entries. "000" on
  // any canvas but the PDF one.
  virtual void WritePdf();
  // The text a viewer shows for the object.
  virtual std::u16string Hint() const = 0;

  // The flags of the annotation: Print 4, NoZoom 8, NoView 32 and
  // ReadOnly 64, as the object says.
  static std::int32_t AnnotationFlags(const TQuibInteractiveObject& aObject, bool WithReadOnly);

  // What a replay gave the object in place of its file: its load takes
  // that resource again rather than a file it has not got.
  bool HoldsReplayedResource() const { return FHoldsReplayedResource; }
  TQuibInteractiveObjectResource* ReplayedResource() const { return FReplayedResource; }
  void SetReplayedResource(TQuibInteractiveObjectResource* aResource) {
    FHoldsReplayedResource = true;
    FReplayedResource = aResource;
  }

 protected:
  // "000" naming aOperation on any other canvas.
  TPdfCanvas& PdfCanvas(std::string_view aOperation) const;

 private:
  std::int32_t FInteractiveObjNo = 0;
  bool FIsPdfAnnotation = true;
  bool FHoldsReplayedResource = false;
  TQuibInteractiveObjectResource* FReplayedResource = nullptr;
};

}  // namespace quib
