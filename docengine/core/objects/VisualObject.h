#pragma once
// TQuibVisualObject, the base of every content object of a document
// (texts, images, barcodes, tables, layers, notes, form fields ...). It
// binds the object to its source through a driver, tracks it through its
// statuses from an object without source to a drawn one, places it on the
// page from a point, a rectangle or the current text position, breaks it
// across pages, holds its children, and records its property changes and
// puts so that a replay repeats them. Subclasses lay out (Prepare), draw
// (Draw) and name their class (Class); this base does everything around.
//
// Objects are made by the canvas's CreateVisualObject and belong to their
// parent, or to the canvas when they have none; Free gives one up.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/core/document/BrokenObjectHooks.h"
#include "docengine/core/recording/RecordedObject.h"
#include "docengine/core/streams/CompressionScheme.h"
#include "docengine/core/styles/RenderingObject.h"
#include "docengine/core/values/QuibRect.h"
#include "docengine/core/values/QuibVariant.h"
#include "docengine/core/objects/SourceObject.h"
#include "docengine/core/objects/VisualObjectClass.h"
#include "docengine/core/objects/VisualObjectDriver.h"
#include "docengine/core/objects/VisualObjectKinds.h"
#include "docengine/core/objects/VisualObjectList.h"

namespace quib {

class TGraphic;
class TQuibCanvas;
class TQuibInteractiveOutput;
class TQuibLayer;
class TQuibResource;
struct TDecodedRecord;

// What a content object bound to a data field reads its values from: the
// table that owns it (through its parents).
class TQuibOwnerTable {
 public:
  virtual ~TQuibOwnerTable() = default;
  // Loads the table's source when it is not loaded yet.
  virtual void LoadRecords() = 0;
  // The index of the field aFieldID names (by name or number), -1 when
  // none does, and the kind of its values.
  virtual std::int32_t FindFieldIndex(const TQuibVariant& aFieldID, TValueKind& aKind) = 0;
  // The field's value in the current record.
  virtual TQuibVariant GetFieldValue(std::int32_t aFieldIndex) = 0;
  // The kind of the field's values; vkUnknown for a table that cannot tell.
  virtual TValueKind FieldKind(std::int32_t aFieldIndex);
  // The picture a picture field holds in the current record; nullptr for
  // none.
  virtual std::unique_ptr<TGraphic> GetFieldPicture(std::int32_t aFieldIndex);
};

class TQuibVisualObject : public TQuibRenderingObject, public TQuibSourceObject, public TBrokenObjectHooks {
 public:
  using TStatus = TQuibVisualObjectStatus;

  // An object of aQuib's document, the last child of aParent (nullptr for
  // a top-level object), styled by aStyle over its parent's children style
  // or the canvas style. The canvas's factory calls Initialize next.
  TQuibVisualObject(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent);
  ~TQuibVisualObject() override;

  // What the constructor cannot do while the subclass is not made yet: the
  // object starts cleared, as its own class clears it.
  void Initialize();
  // Records the end of the object and lets its owner free it (the parent,
  // or the canvas for a top-level object). The object is gone afterwards.
  void Free();

  // ---- Class -----------------------------------------------------------------
  virtual const TQuibVisualObjectClass& Class() const = 0;
  std::string_view ClassBaseName() const { return Class().BaseName(); }
  TQuibVisualObjectClassID ClassID() const { return Class().ID; }
  // A line break, the class base name, and for a value or file source the
  // source text in brackets (cut at 60 characters; a value in quotes).
  virtual std::u16string GetDescription() const;
  // The prefix, ":" and the name; empty without a name.
  std::u16string FullName() const;

  // ---- Rendering object ------------------------------------------------------
  TRecordingSink* RecordingSink() const override;
  TRecordedObjectRef RecordedObject() const override { return TRecordedObjectRef::Content(FQuibIndex); }

  // ---- Identity and family ---------------------------------------------------
  TQuibCanvas& Canvas() const { return FCanvas; }
  std::int32_t QuibIndex() const { return FQuibIndex; }
  void SetQuibIndex(std::int32_t aIndex) { FQuibIndex = aIndex; }
  bool Persistent() const { return FPersistent; }
  TQuibVisualObject* Parent() const { return FParent; }
  // Position among the parent's children; -1 without parent.
  std::int32_t ChildIndex() const;
  std::int32_t ChildrenCount() const { return static_cast<std::int32_t>(FChildren.Count()); }
  // nullptr for an index out of range.
  TQuibVisualObject* GetChildren(std::int32_t aIndex) const;
  TQuibVisualObject* FirstChild() const { return GetChildren(0); }
  TQuibVisualObject* LastChild() const { return GetChildren(ChildrenCount() - 1); }
  // Takes a child the factory made for this object.
  void AdoptChild(std::unique_ptr<TQuibVisualObject> aChild);
  // Gives up a child; nullptr when it is not one of this object's.
  std::unique_ptr<TQuibVisualObject> ReleaseChild(const TQuibVisualObject& aChild);
  // Moves aCount children from aFrom on so that the first of them stands at
  // aTo among the others (TQuibVisualObjectList::Move).
  void MoveChildren(std::int32_t aFrom, std::int32_t aCount, std::int32_t aTo);
  // The table this object takes field values from; nullptr when none.
  virtual TQuibOwnerTable* GetOwnerTable() const;
  // Called around the making of a child, without recording.
  virtual void BeforeCreateChild(const TQuibVisualObjectClass& /*aClass*/) {}
  virtual void AfterCreateChild(TQuibVisualObject& /*aChild*/) {}

  // ---- Source ----------------------------------------------------------------
  // A value or a file name; unbinds the object from its data field.
  void Assign(const TQuibVariant& aSource);
  // A part of a value or file (a line, a sheet, a range); the binding stays.
  void Assign(const TQuibVariant& aSource, const TQuibVariant& aSelection);
  // An object, which must outlive the object's use of it.
  void Assign(TQuibSourceObject& aSourceObject);
  void Assign(TQuibSourceObject& aSourceObject, const TQuibVariant& aSelection);
  // An object that this object frees after its next put.
  void AssignOwned(std::unique_ptr<TQuibSourceObject> aSourceObject);
  // Chooses the driver for a source and records the choice. aDriverClass
  // nullptr lets the canvas settle the source and the class choose.
  virtual void DoAssign(const TQuibVariant& aSource, TQuibSourceObject* aSourceObject,
                        const TQuibVisualObjectDriverClass* aDriverClass, const TQuibVariant& aSelection,
                        TQuibVisualObjectSourceKind aSourceKind);
  // Takes aSource's source, properties and children (aSource of this
  // object's class); its style too unless KeepStyle and no aStyleDef.
  virtual void CopyFrom(const TQuibVisualObject& aSource, std::u16string_view aStyleDef, bool KeepStyle);
  // A new object of the same class and parent with this one's content.
  TQuibVisualObject& CreateClone(std::u16string_view aStyleDef);
  // Loads the source through the driver unless it is loaded.
  virtual void CheckAndLoad();
  const TQuibVariant& Source() const { return FSource; }
  TQuibSourceObject* SourceObject() const { return FSourceObject; }
  TQuibVisualObjectSourceKind SourceKind() const { return FSourceKind; }
  const TQuibVariant& Selection() const { return FSelection; }
  TQuibVisualObjectDriver* Driver() const { return FDriver.get(); }
  TQuibResource* Resource() const { return FResource; }
  void SetResource(TQuibResource* aResource) { FResource = aResource; }
  // The source's own formatting is used.
  bool UsesRichInfo() const;
  // Ignores the source's own formatting from now on; recorded.
  void IgnoreRichInfo();
  bool RichInfoIgnored() const { return FIgnoreRichInfo; }
  // Items of the source (pages, lines, records), counted on first ask.
  std::int32_t GetItemCount();
  void SetItemCount(std::int32_t aCount) { FItemCount = aCount; }
  // The replay of a driver choice: the driver of the class registered
  // under aIndex (none for 0), the status stAssigned; recorded again.
  void ReplayDriverChoice(std::uint8_t aIndex);
  // A driver of aClass: the one the object has when it is of that class,
  // else a new one in place of it. Not recorded.
  void UseDriverOfClass(const TQuibVisualObjectDriverClass& aClass);

  // ---- Data fields -----------------------------------------------------------
  // Binds the object to a field of its owner table; the base cannot ("079").
  virtual void Bind(const TQuibVariant& aFieldID);
  std::int32_t FieldIndex() const { return FFieldIndex; }
  // Before each put of a bound object: the field's value of the current
  // record becomes the source.
  void AssignFieldValue();

  // ---- Status and locking ----------------------------------------------------
  TStatus Status() const { return FStatus; }
  // Stores the status; stAssigned lifts parents still in stNull.
  void SetStatus(TStatus aStatus);
  // Back to what a new put starts from (Algorithms of the put).
  void ResetStatus();
  void RefreshChildStatus();
  bool ChildStatusExists(TStatus aStatus) const { return FChildStatusExists[static_cast<std::size_t>(aStatus)]; }
  // Frees the source objects this object and its children own.
  void ReleaseOwnedSources();
  // The object and all its ancestors are breakable.
  bool IsFullyBreakable() const;
  // Locked by a put of the object or an ancestor; a source change is let
  // through while TempUnlock holds.
  virtual bool IsLocked(bool ForSourceChange) const;
  void TempUnlock(bool aValue);
  bool Locked() const { return FLocked; }

  // ---- Properties ------------------------------------------------------------
  // Each setter: nothing for the current value; "056" while locked; then
  // stored and recorded.
  bool Breakable() const { return FBreakable; }
  virtual void SetBreakable(bool aValue);
  const std::u16string& Link() const { return FLink; }
  virtual void SetLink(std::u16string_view aValue);
  const std::u16string& LocationName() const { return FLocationName; }
  virtual void SetLocationName(std::u16string_view aValue);
  // Checks the scheme and its parameter and records them; the subclasses
  // that compress keep them.
  virtual void Compress(TCompressionScheme aCompressionScheme, std::int32_t aCompressionParam);
  // Empties the object: source, driver, children, rectangles, properties;
  // recorded.
  void Clear();
  // Shown as properties by the subclasses that have them (texts, notes,
  // fields). An empty name is ignored; a name another persistent object of
  // the class has raises "080".
  const std::u16string& Format() const { return FFormat; }
  void SetFormat(std::u16string_view aValue);
  const std::u16string& Name() const { return FName; }
  void SetName(std::u16string_view aValue);

  // ---- Geometry --------------------------------------------------------------
  const TRect& BorderRect() const { return FBorderRect; }
  const TRect& ClientRect() const { return FClientRect; }
  const TRect& BoundingRect() const { return FBoundingRect; }
  TPoint BoundingOffset() const { return FBoundingOffset; }
  bool Forbidden() const { return FForbidden; }
  // The bounding rectangle less the offset where the content starts.
  TRect GetAvailableRect() const;
  virtual std::int32_t GetRequiredHeight() const;
  // Whether aObject's border style draws a side: 0 left, 1 top, 2 right,
  // 3 bottom.
  static bool HasBorder(const TQuibRenderingObject& aObject, int aSide);
  // The client rectangle of content of a natural size (aWidth x aHeight):
  // mode 0 fitted into the client rectangle keeping its proportions
  // (stretched under full justification), mode 1 screen pixels, mode 2
  // document units; then aligned by the style. A source of no size leaves
  // an empty rectangle, which draws nothing.
  void ScaleAndAlignClientRect(std::int32_t aWidth, std::int32_t aHeight, int aMode);
  // Places the object in its parent cell by its vertical alignment; the
  // vertical shift.
  virtual std::int32_t FitToParentCell();
  // The content rectangle a cell gives a child of aStyle; false for an
  // object that is no cell.
  virtual bool CellContentRect(const TRenderingManager& aStyle, TRect& aRect) const;
  // A cell of a row of fixed height: what is in it shows what fits of it
  // rather than making the row too high. False for any other object.
  virtual bool IsCellOfFixedHeight() const { return false; }

  // ---- Put -------------------------------------------------------------------
  // Each returns the status after the put.
  TStatus Put(bool WantNewPara = false);
  TStatus Put(std::int32_t aX, std::int32_t aY);
  TStatus Put(const TRect& aRect);
  TStatus Put(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2);
  TStatus Continue();
  TStatus Continue(std::int32_t aX, std::int32_t aY);
  TStatus Continue(const TRect& aRect);
  TStatus Continue(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2);
  // The put and continue engine. aPoint is a point or one of the reserved
  // positions; aRect the space given, NoRectangle for the page's margins.
  // FreeAfter: the caller frees the object after the put, so a finished
  // object is not reset for another put.
  TStatus DoPut(TPoint aPoint, TRect aRect, bool Continuing, bool FreeAfter);
  // Puts aChild into this object's client rectangle.
  virtual void PutChild(TQuibVisualObject& aChild);
  // Puts the first note among the children, the children's notes first.
  void PutNotes();
  // The hooks of the page change around a broken object.
  void DoBottomOfPage() override {}
  void DoTopOfPage() override {}
  // The object stands on the page by itself, so that a broken put runs on
  // over the next pages: a top-level object, and the bands of a table.
  virtual bool StandsOnPage() const { return FParent == nullptr; }

 protected:
  // Binds to the field aFieldID when its values are of an allowed kind
  // ("074" otherwise).
  void DoBind(const TQuibVariant& aFieldID, std::initializer_list<TValueKind> AllowedKinds);
  // Empties the object without recording.
  virtual void DoClear();
  virtual bool AllowsBreakable() const { return false; }
  virtual std::int32_t GetDefaultWidth() const { return 0; }
  virtual std::int32_t GetDefaultHeight() const { return 0; }
  // Whether the natural size also cuts down a rectangle the put gives (a
  // barcode in a cell keeps its symbol's size); form fields fill the
  // rectangle they are put into.
  virtual bool NaturalSizeLimitsGivenRect() const { return true; }
  virtual bool BeforePut() { return true; }
  virtual void AfterPut() {}
  virtual bool MustRecordPut() const { return true; }
  // The layout: from stLoaded to stPrepared, setting the client rectangle.
  virtual void Prepare(bool Continuing, bool NewLine);
  // Draws from stPrepared (or stEmpty) to stOk, stBroken or stEmpty.
  virtual void Draw() = 0;
  // The space the put gives: the bounding rectangle and where in it the
  // content starts. NewLine may become true.
  virtual void ComputeBoundingRect(TPoint aPoint, TRect aRect, bool& NewLine, bool Continuing,
                                   std::int32_t aMinWidth);
  // Checks the client rectangle against the bounding one (stTooWide,
  // stTooHigh), makes the border rectangle and tells whether it touches a
  // forbidden area.
  virtual bool ComputeClientRect();
  void SetClientRect(const TRect& aRect) { FClientRect = aRect; }
  void SetBorderRect(const TRect& aRect) { FBorderRect = aRect; }
  void SetBoundingRect(const TRect& aRect) { FBoundingRect = aRect; }
  void SetBoundingOffset(TPoint aOffset) { FBoundingOffset = aOffset; }
  // The object's own drawing may find it forbidden for its kind of
  // content (a text in an area erased for text only).
  void SetForbidden(bool aValue) { FForbidden = aValue; }
  // Whether Draw itself leaves out what a forbidden area keeps off the
  // page and still does the rest (links, named locations, the status of
  // a part drawn before a page break). Content whose drawing knows no
  // forbidden areas is not drawn at all over one.
  virtual bool DrawsOverForbiddenArea() const { return false; }
  // Lifts the lock of the put in progress while the object changes its own
  // content during the put (a table building its default bands).
  void SetPutLocked(bool aValue) { FLocked = aValue; }
  // Draws text at a point through the output canvas's own drawing, while
  // the canvas outputs: for content that lays its text out itself.
  static void DrawTextOnCanvas(TQuibCanvas& aCanvas, std::int32_t aX, std::int32_t aY, std::u16string_view aText);
  // The link and the named location of the drawn object.
  void WriteLinkAndLocation();
  // Paints a graphic of a resource into aRect through the canvas's
  // painting hook, while the canvas outputs.
  void PaintGraphic(TQuibResource* aResource, TGraphic& aGraphic, const TRect& aRect);
  // After drawing an object that stands in the text like a character
  // (images, annotations): the text goes on beside it, the next paragraph
  // below it and its space after.
  void PlaceTextBeside();
  // Places a layer through the canvas's painting hook, while the canvas
  // outputs.
  void PaintLayer(TQuibLayer& aLayer);
  // Paints an interactive object (its annotation) through the canvas's
  // painting hook, while the canvas outputs.
  void PaintInteractiveObject(TQuibInteractiveOutput& aObject);

 private:
  // A cell lays out and draws the objects it holds.
  friend class TQuibCell;
  // The put from its checks to its closing, without the page feed of a
  // broken object.
  TStatus PutOnce(TPoint aPoint, TRect aRect, bool& Continuing);
  void LayOutAndDraw(TPoint aPoint, TRect aRect, bool Continuing);
  // After a put: the canvas's broken object, the page feed and reset.
  TStatus FinishPut(TStatus aResult, TPoint aPoint, const TRect& aRect, bool FreeAfter);
  void CheckUnlocked(bool ForSourceChange) const;
  std::string DescriptionText() const;
  bool IsInstanceOfOwnClass(const TQuibVisualObject& aObject) const;
  // "048" when aSource is an ancestor or a descendant of this object: a
  // copy of it would free what it copies, or copy itself without end.
  void RefuseCopyOfKin(const TQuibVisualObject& aSource) const;
  void SetSourceObject(TQuibSourceObject* aObject, bool MustFree);
  // The setter of a recorded text property: nothing for the current value,
  // "056" while locked, then stored and recorded.
  template <TQuibOpCode Op>
  void ChangeText(std::u16string& aField, std::u16string_view aValue);

  TPoint FBoundingOffset;
  TRect FBorderRect;
  TRect FBoundingRect;
  std::int32_t FQuibIndex = -1;
  bool FBreakable = false;
  TQuibVisualObjectList FChildren;
  std::array<bool, VisualObjectStatusCount> FChildStatusExists{};
  TRect FClientRect;
  std::unique_ptr<TQuibVisualObjectDriver> FDriver;
  std::int32_t FFieldIndex = -1;
  bool FForbidden = false;
  std::u16string FFormat;
  bool FIgnoreRichInfo = false;
  std::int32_t FItemCount = 0;
  std::u16string FLink;
  std::u16string FLocationName;
  bool FLocked = false;
  bool FMustFreeSourceObject = false;
  std::u16string FName;
  TQuibCanvas& FCanvas;  // the canvas the object was made on, also while a new one replaces it
  TQuibVisualObject* FParent;
  bool FPersistent;
  TQuibResource* FResource = nullptr;
  TQuibVariant FSelection;
  TQuibVariant FSource;
  TQuibVisualObjectSourceKind FSourceKind = TQuibVisualObjectSourceKind::srUnknown;
  TQuibSourceObject* FSourceObject = nullptr;
  // The source object this object frees (FMustFreeSourceObject).
  std::unique_ptr<TQuibSourceObject> FOwnedSourceObject;
  TStatus FStatus = TStatus::stNull;
  bool FTempUnlocked = false;
};

}  // namespace quib
