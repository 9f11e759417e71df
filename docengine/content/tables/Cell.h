#pragma once
// TQuibCell, one cell of a band: it holds the content objects shown in that
// column of the row (texts, images, a nested band), lays them out in its
// content rectangle, continues a broken object in another cell of the row,
// and is edited by merging, splitting, moving and deleting.

#include <array>
#include <cstdint>
#include <string_view>

#include "docengine/core/objects/VisualObject.h"
#include "docengine/core/playback/ContentReplays.h"
#include "docengine/core/recording/QuibOpcodes.h"

namespace quib {

class TQuibAttachment;
class TQuibBand;
class TQuibBarcode;
class TQuibImage;
class TQuibMediaClip;
class TQuibNote;
class TQuibText;
class TQuibVectorImage;
class TRenderingManager;

class TQuibCell : public TQuibVisualObject {
 public:
  static const TQuibVisualObjectClass ClassInfo;
  static constexpr std::array ReplayedOpCodes{TQuibOpCode::ContinuationCol, TQuibOpCode::Merge,
                                              TQuibOpCode::CellMoveTo, TQuibOpCode::Split, TQuibOpCode::CellWidth};
  static void ReplayRecord(TContentReplay& aReplay);

  TQuibCell(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent);
  ~TQuibCell() override;
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }

  // ---- Content -----------------------------------------------------------------
  // A new object in the cell; "077" when the cell continues in another one
  // and already holds an object.
  TQuibText& CreateText(std::u16string_view aStyle = {});
  TQuibImage& CreateImage(std::u16string_view aStyle = {});
  TQuibVectorImage& CreateVectorImage(std::u16string_view aStyle = {});
  // The advanced-features library is loaded first.
  TQuibBarcode& CreateBarcode(std::u16string_view aStyle = {});
  TQuibNote& CreateNote(std::u16string_view aStyle = {});
  TQuibAttachment& CreateAttachment(std::u16string_view aStyle = {});
  TQuibMediaClip& CreateMediaClip(std::u16string_view aStyle = {});
  TQuibBand& CreateBand(std::u16string_view aStyle = {});
  TQuibCell& CreateClone(std::u16string_view aStyle);

  // ---- Properties --------------------------------------------------------------
  TQuibBand& Band() const;
  std::int32_t Col() const { return ChildIndex(); }
  // The cell of the row a broken object of this cell continues in; -1
  // none. Recorded.
  std::int32_t ContinuationCol() const { return FContinuationCol; }
  void SetContinuationCol(std::int32_t aValue);
  // Recorded; the band's width is summed again.
  std::int32_t Width() const { return FWidth; }
  void SetWidth(std::int32_t aValue);
  std::int32_t XOffset() const { return FXOffset; }

  // ---- Editing (each recorded) -------------------------------------------------
  // Takes in the cells up to aEndCol (either side), adding their widths.
  void Merge(std::int32_t aEndCol);
  // Becomes aCellCount cells of (about) equal width.
  void Split(std::int32_t aCellCount);
  // Moves to column aNewCol, clamped to the row.
  void MoveTo(std::int32_t aNewCol);
  // Frees the cell; it is gone afterwards.
  void Delete();

  // The cell's rectangle less the border margins of aStyle, the style of an
  // object in the cell.
  TRect ContentRect(const TRenderingManager& aStyle) const;

  // ---- Object base ---------------------------------------------------------------
  std::int32_t GetRequiredHeight() const override { return FRequiredHeight; }
  bool CellContentRect(const TRenderingManager& aStyle, TRect& aRect) const override;
  // The row's height is fixed (a measure, or one line).
  bool IsCellOfFixedHeight() const override;
  void CopyFrom(const TQuibVisualObject& aSource, std::u16string_view aStyleDef, bool KeepStyle) override;
  void CheckAndLoad() override;
  void DoAssign(const TQuibVariant& aSource, TQuibSourceObject* aSourceObject,
                const TQuibVisualObjectDriverClass* aDriverClass, const TQuibVariant& aSelection,
                TQuibVisualObjectSourceKind aSourceKind) override;
  void Bind(const TQuibVariant& aFieldID) override;

  // ---- What the band uses ------------------------------------------------------------
  // Lays the objects out for a row at most aMaxHeight high.
  void PrepareInRow(bool Continuing, bool NewLine, std::int32_t aMaxHeight);
  // The cell takes the row's height from aTop; its objects follow.
  void StretchToBand(std::int32_t aTop, std::int32_t aHeight);
  void DrawInRow() { Draw(); }
  // The width without recording (the band sets it while it is resized).
  void SetWidthDirect(std::int32_t aValue) { FWidth = aValue; }
  void SetXOffset(std::int32_t aValue) { FXOffset = aValue; }
  // The height of one line of the cell's style; 0 for an empty cell.
  std::int32_t OneLineHeight();

 protected:
  bool AllowsBreakable() const override { return true; }
  void Draw() override;

 private:
  template <class T>
  T& CreateContent(std::u16string_view aStyle);
  void CheckUnlockedCell(bool NamesBand) const;
  // Lays out a broken object of an earlier cell that continues here.
  void DrawContinuedObject();

  std::int32_t FContinuationCol = -1;
  std::int32_t FRequiredHeight = 0;
  std::int32_t FWidth = 0;
  std::int32_t FXOffset = 0;
};

}  // namespace quib
