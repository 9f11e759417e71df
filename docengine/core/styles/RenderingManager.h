#pragma once
// TRenderingManager, the style of the document engine: one value for each
// of the 49 style parameters, an "assigned" flag per parameter, an optional
// parent from which every unassigned parameter is read (live: a later
// change of the parent shows through), tab stops, the extra parameters
// that only form fields read, and the font, pen and brush its values
// describe with the font's metrics and font manager, built on request and
// kept until a value they depend on changes.
//
// Every page canvas and content object owns an unnamed style; the
// component's named styles live in its TNamedStyles. A style knows the
// styles that name it as their parent: when it goes, they keep the values
// they showed (see DetachFromParent), so no style is ever left pointing at
// a freed one.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "docengine/core/text/Charsets.h"
#include "docengine/core/values/ColorEx.h"
#include "docengine/core/text/ParamLines.h"
#include "docengine/core/values/QuibRect.h"
#include "docengine/core/values/QuibVariant.h"
#include "docengine/core/styles/StyleKinds.h"
#include "docengine/core/styles/StyleParams.h"
#include "docengine/core/text/TextCase.h"
#include "docengine/core/text/TextDirection.h"
#include "platform/graphics/GraphicObjects.h"

namespace quib {

class TFontManager;
class TQuib;
class TRichEditSelection;
class TStyleCanvas;
class TStyleContext;

using platform::TBrushStyle;
using platform::TFontStyle;
using platform::TFontStyles;
using platform::TPenStyle;

class TRenderingManager {
 public:
  // Named styles are made by the component's list of named styles, which
  // owns them; a name alone does not enter a style into that list.
  explicit TRenderingManager(TStyleContext& aContext, std::u16string aName = {});
  ~TRenderingManager();
  TRenderingManager(const TRenderingManager&) = delete;
  TRenderingManager& operator=(const TRenderingManager&) = delete;

  // ---- Identity ----------------------------------------------------------
  const std::u16string& Name() const { return FName; }
  TStyleContext& Context() const { return FContext; }
  TQuib& Quib() const;
  const TRenderingManager* Parent() const { return FParent; }
  // The parameter lines last parsed or read from a style sheet.
  TParamLines& Params() { return FParams; }
  const TParamLines& Params() const { return FParams; }
  // This style's own extra (form-field) parameters.
  TParamLines& ExtraParams() { return FExtraParams; }
  const TParamLines& ExtraParams() const { return FExtraParams; }
  // A named style of a style sheet that has been loaded.
  bool Loaded() const { return FLoaded; }
  void SetLoaded(bool aLoaded) { FLoaded = aLoaded; }

  bool GetParamAssigned(TStyleParam aParam) const { return FAssigned[ParamIndex(aParam)]; }
  void SetParamAssigned(TStyleParam aParam, bool aValue);

  // ---- Values ------------------------------------------------------------
  // A getter gives the own value when the parameter is assigned or there is
  // no parent, else the parent's; a setter stores the value and marks the
  // parameter assigned.
  const std::u16string& FontName() const { return Text(TStyleParam::stFontName); }
  void SetFontName(std::u16string_view aValue) { StoreText(TStyleParam::stFontName, aValue); }
  // Points; a size of 0 or below is ignored.
  std::int32_t FontSize() const { return Get<std::int32_t>(TStyleParam::stFontSize); }
  void SetFontSize(std::int32_t aValue);
  TFontCharset FontCharset() const { return Get<TFontCharset>(TStyleParam::stFontCharset); }
  void SetFontCharset(TFontCharset aValue) { Set(TStyleParam::stFontCharset, aValue); }
  TColor FontColor() const { return Get<TColor>(TStyleParam::stFontColor); }
  void SetFontColor(TColor aValue) { StoreColor(TStyleParam::stFontColor, aValue); }
  TColorEx FontColorEx() const { return ColorExOf(TStyleParam::stFontColor); }
  void SetFontColorEx(TColorEx aValue) { StoreColorEx(TStyleParam::stFontColor, aValue); }
  bool FontBold() const { return Get<bool>(TStyleParam::stFontBold); }
  void SetFontBold(bool aValue) { Set(TStyleParam::stFontBold, aValue); }
  bool FontItalic() const { return Get<bool>(TStyleParam::stFontItalic); }
  void SetFontItalic(bool aValue) { Set(TStyleParam::stFontItalic, aValue); }
  bool FontUnderline() const { return Get<bool>(TStyleParam::stFontUnderline); }
  void SetFontUnderline(bool aValue) { Set(TStyleParam::stFontUnderline, aValue); }
  bool FontStrikeOut() const { return Get<bool>(TStyleParam::stFontStrikeOut); }
  void SetFontStrikeOut(bool aValue) { Set(TStyleParam::stFontStrikeOut, aValue); }
  // The four font flags; set in the order bold, italic, strike-out, underline.
  TFontStyles FontStyle() const;
  void SetFontStyle(TFontStyles aValue);
  TFontCase FontCase() const { return Get<TFontCase>(TStyleParam::stFontCase); }
  void SetFontCase(TFontCase aValue) { Set(TStyleParam::stFontCase, aValue); }
  std::int32_t FontDegreeAngle() const { return Get<std::int32_t>(TStyleParam::stFontDegreeAngle); }
  void SetFontDegreeAngle(std::int32_t aValue) { Set(TStyleParam::stFontDegreeAngle, aValue); }
  std::int32_t CharacterSpacing() const { return Get<std::int32_t>(TStyleParam::stCharacterSpacing); }
  void SetCharacterSpacing(std::int32_t aValue) { Set(TStyleParam::stCharacterSpacing, aValue); }
  std::int32_t LineSpacing() const { return Get<std::int32_t>(TStyleParam::stLineSpacing); }
  void SetLineSpacing(std::int32_t aValue) { Set(TStyleParam::stLineSpacing, aValue); }

  THorzAlignment Alignment() const { return Get<THorzAlignment>(TStyleParam::stAlignment); }
  void SetAlignment(THorzAlignment aValue) { Set(TStyleParam::stAlignment, aValue); }
  TVertAlignment VertAlignment() const { return Get<TVertAlignment>(TStyleParam::stVertAlignment); }
  void SetVertAlignment(TVertAlignment aValue) { Set(TStyleParam::stVertAlignment, aValue); }
  std::int32_t SpaceBefore() const { return Get<std::int32_t>(TStyleParam::stSpaceBefore); }
  void SetSpaceBefore(std::int32_t aValue) { Set(TStyleParam::stSpaceBefore, aValue); }
  std::int32_t SpaceAfter() const { return Get<std::int32_t>(TStyleParam::stSpaceAfter); }
  void SetSpaceAfter(std::int32_t aValue) { Set(TStyleParam::stSpaceAfter, aValue); }
  std::int32_t BaselineOffset() const { return Get<std::int32_t>(TStyleParam::stBaselineOffset); }
  void SetBaselineOffset(std::int32_t aValue) { Set(TStyleParam::stBaselineOffset, aValue); }
  const std::u16string& Bullet() const { return Text(TStyleParam::stBullet); }
  void SetBullet(std::u16string_view aValue) {
    StoreText(TStyleParam::stBullet, aValue);
    FBulletIsLabel = false;
  }
  // The bullet is a list item's label that rich text numbered: shown as it
  // stands, never numbered again as a bullet beginning with "1" is.
  bool BulletIsLabel() const { return FBulletIsLabel; }
  const std::u16string& BulletStyle() const { return Text(TStyleParam::stBulletStyle); }
  void SetBulletStyle(std::u16string_view aValue) { StoreText(TStyleParam::stBulletStyle, aValue); }
  std::int32_t BookmarkLevel() const { return Get<std::int32_t>(TStyleParam::stBookmarkLevel); }
  void SetBookmarkLevel(std::int32_t aValue) { Set(TStyleParam::stBookmarkLevel, aValue); }
  TTextDirection TextDirection() const { return Get<TTextDirection>(TStyleParam::stTextDirection); }
  void SetTextDirection(TTextDirection aValue) { Set(TStyleParam::stTextDirection, aValue); }
  const std::u16string& TitleStyle() const { return Text(TStyleParam::stTitleStyle); }
  void SetTitleStyle(std::u16string_view aValue) { StoreText(TStyleParam::stTitleStyle, aValue); }
  const std::u16string& ChildrenStyle() const { return Text(TStyleParam::stChildrenStyle); }
  void SetChildrenStyle(std::u16string_view aValue) { StoreText(TStyleParam::stChildrenStyle, aValue); }
  std::int32_t LeftIndent() const { return Get<std::int32_t>(TStyleParam::stLeftIndent); }
  void SetLeftIndent(std::int32_t aValue) { Set(TStyleParam::stLeftIndent, aValue); }
  std::int32_t RightIndent() const { return Get<std::int32_t>(TStyleParam::stRightIndent); }
  void SetRightIndent(std::int32_t aValue) { Set(TStyleParam::stRightIndent, aValue); }
  std::int32_t FirstIndent() const { return Get<std::int32_t>(TStyleParam::stFirstIndent); }
  void SetFirstIndent(std::int32_t aValue) { Set(TStyleParam::stFirstIndent, aValue); }

  // The common value of the four sides, or -1 when they differ; writing
  // sets all four.
  std::int32_t Margins() const { return CommonSide(TStyleParam::stMargins); }
  void SetMargins(std::int32_t aValue) { StoreSides(TStyleParam::stMargins, {aValue, aValue, aValue, aValue}); }
  std::int32_t LeftMargin() const { return Get<std::int32_t>(TStyleParam::stLeftMargin); }
  void SetLeftMargin(std::int32_t aValue) { Set(TStyleParam::stLeftMargin, aValue); }
  std::int32_t TopMargin() const { return Get<std::int32_t>(TStyleParam::stTopMargin); }
  void SetTopMargin(std::int32_t aValue) { Set(TStyleParam::stTopMargin, aValue); }
  std::int32_t RightMargin() const { return Get<std::int32_t>(TStyleParam::stRightMargin); }
  void SetRightMargin(std::int32_t aValue) { Set(TStyleParam::stRightMargin, aValue); }
  std::int32_t BottomMargin() const { return Get<std::int32_t>(TStyleParam::stBottomMargin); }
  void SetBottomMargin(std::int32_t aValue) { Set(TStyleParam::stBottomMargin, aValue); }
  // The component's page less the four margins.
  TRect MarginsRect() const;

  // A colour given while the brush is clear makes it solid; a clear brush
  // given while the colour is not white makes the colour white.
  TColor BrushColor() const { return Get<TColor>(TStyleParam::stBrushColor); }
  void SetBrushColor(TColor aValue);
  TColorEx BrushColorEx() const { return ColorExOf(TStyleParam::stBrushColor); }
  void SetBrushColorEx(TColorEx aValue);
  TBrushStyle BrushStyle() const { return Get<TBrushStyle>(TStyleParam::stBrushStyle); }
  void SetBrushStyle(TBrushStyle aValue);
  TColor PenColor() const { return Get<TColor>(TStyleParam::stPenColor); }
  void SetPenColor(TColor aValue) { StoreColor(TStyleParam::stPenColor, aValue); }
  TColorEx PenColorEx() const { return ColorExOf(TStyleParam::stPenColor); }
  void SetPenColorEx(TColorEx aValue) { StoreColorEx(TStyleParam::stPenColor, aValue); }
  TPenStyle PenStyle() const { return Get<TPenStyle>(TStyleParam::stPenStyle); }
  void SetPenStyle(TPenStyle aValue) { Set(TStyleParam::stPenStyle, aValue); }
  std::int32_t PenWidth() const { return Get<std::int32_t>(TStyleParam::stPenWidth); }
  void SetPenWidth(std::int32_t aValue) { Set(TStyleParam::stPenWidth, aValue); }
  TColor FillColor() const { return Get<TColor>(TStyleParam::stFillColor); }
  void SetFillColor(TColor aValue) { Set(TStyleParam::stFillColor, aValue); }

  TColor BorderColor() const { return Get<TColor>(TStyleParam::stBorderColor); }
  void SetBorderColor(TColor aValue) { StoreColor(TStyleParam::stBorderColor, aValue); }
  TColorEx BorderColorEx() const { return ColorExOf(TStyleParam::stBorderColor); }
  void SetBorderColorEx(TColorEx aValue) { StoreColorEx(TStyleParam::stBorderColor, aValue); }
  TQuibBorderStyle BorderStyle() const { return Get<TQuibBorderStyle>(TStyleParam::stBorderStyle); }
  void SetBorderStyle(TQuibBorderStyle aValue) { Set(TStyleParam::stBorderStyle, aValue); }
  std::int32_t BorderWidth() const { return Get<std::int32_t>(TStyleParam::stBorderWidth); }
  void SetBorderWidth(std::int32_t aValue) { Set(TStyleParam::stBorderWidth, aValue); }
  std::int32_t BorderMargins() const { return CommonSide(TStyleParam::stBorderMargins); }
  void SetBorderMargins(std::int32_t aValue) {
    StoreSides(TStyleParam::stBorderMargins, {aValue, aValue, aValue, aValue});
  }
  std::int32_t BorderLeftMargin() const { return Get<std::int32_t>(TStyleParam::stBorderLeftMargin); }
  void SetBorderLeftMargin(std::int32_t aValue) { Set(TStyleParam::stBorderLeftMargin, aValue); }
  std::int32_t BorderTopMargin() const { return Get<std::int32_t>(TStyleParam::stBorderTopMargin); }
  void SetBorderTopMargin(std::int32_t aValue) { Set(TStyleParam::stBorderTopMargin, aValue); }
  std::int32_t BorderRightMargin() const { return Get<std::int32_t>(TStyleParam::stBorderRightMargin); }
  void SetBorderRightMargin(std::int32_t aValue) { Set(TStyleParam::stBorderRightMargin, aValue); }
  std::int32_t BorderBottomMargin() const { return Get<std::int32_t>(TStyleParam::stBorderBottomMargin); }
  void SetBorderBottomMargin(std::int32_t aValue) { Set(TStyleParam::stBorderBottomMargin, aValue); }

  // ---- Values changed for a while ----------------------------------------
  // One parameter's own value and assigned flag, to be put back once a
  // drawing that needs another pen or brush is done.
  struct TSavedParam {
    TStyleParam Param;
    std::int32_t Number;
    TColorEx ColorEx;
    bool Assigned;
  };
  TSavedParam SaveParam(TStyleParam aParam) const;
  // Puts the saved value back; for a parameter held as a number (the text
  // of a text parameter is not saved).
  void RestoreParam(const TSavedParam& aSaved);

  // ---- Parameters by key and as text (StyleDefinitions.cpp) --------------
  // Every parameter at its default, no parent, no tab stops, no extra
  // parameters, nothing assigned, not loaded.
  void Reset();
  // Texts for names and texts, integers otherwise.
  static TQuibVariant DefaultParamValue(TStyleParam aParam);
  // The effective value: nothing for Model, the parent's name for Parent
  // and BaseStyle, integers for enumerations, charsets and colours.
  TQuibVariant ParamValue(TStyleParam aParam) const;
  // The effective value as a definition text writes it.
  std::u16string ParamDef(TStyleParam aParam) const;
  // Sets one parameter, a tab stop ("Tab…") or an extra parameter by its
  // key; "044:Invalid style parameter" with the key when that fails.
  void Define(std::u16string_view aParameterName, const TQuibVariant& aValue);
  // "0" resets; key=value items separated by ";" are parsed into Params and
  // loaded; another text names a style to copy; an empty text copies
  // aDefaultModel when there is one.
  void LoadFromStyleDef(std::u16string_view aStyleDef, const TRenderingManager* aDefaultModel);
  // Loads the items of Params over the model they name, or aDefaultModel.
  void LoadFromParams(const TRenderingManager* aDefaultModel);
  // Copies every value, the parent, the assigned flags, the tab stops, the
  // extra parameters and the font metrics of another style.
  void LoadFromRenderingManager(const TRenderingManager& aRenderingManager);
  // The definition text of the effective values, standing on its own
  // ("0;FontName=Times New Roman;FontSize=12;Tab1=100").
  std::u16string StyleDef() const;
  // The parent's extra parameters (its parent's first), then this style's.
  void MakeFullExtraParams(TParamLines& aFullExtraParams) const;
  // One pass's step of loading a named style of a style sheet: true once it
  // is loaded, false while the style it is based on is not.
  bool TryLoad();
  // Takes the look of a rich-text selection and its paragraph (RichEditStyle.cpp).
  void LoadFromRichEdit(const TRichEditSelection& aRichEdit);

  // ---- Tab stops ---------------------------------------------------------
  // Positions relative to the left edge of the text, kept ascending; a
  // position already there, or not above 0, is ignored.
  void DefineTab(std::int32_t aX);
  void ClearTabs();
  // This style's own stops (none: the parent's are used).
  const std::vector<std::int32_t>& Tabs() const { return FTabs; }
  // The stop at the index, 0 past the last.
  std::int32_t GetTabStop(int aIndex) const;
  // The next stop after aX for text starting at aOrigin, then every half
  // inch; NextTabPosRTL for text running leftwards from aOrigin.
  std::int32_t NextTabPos(std::int32_t aX, std::int32_t aOrigin) const;
  std::int32_t NextTabPosRTL(std::int32_t aX, std::int32_t aOrigin) const;

  // ---- Built objects and measures ----------------------------------------
  // Read-only views built from the effective values; rendering objects
  // change copies of them.
  const platform::TFont& Font();
  const platform::TPen& Pen();
  const platform::TBrush& Brush();
  // The canvas's manager of Font, kept until the font is rebuilt or the
  // canvas frees it; nullptr without a canvas.
  std::shared_ptr<TFontManager> GetFontManager();
  // Ascent and descent of the font at its size, in hundredths of a document
  // unit, measured on the canvas's working bitmap on first use.
  std::int32_t GetFontAscent100();
  std::int32_t GetFontDescent100();
  void ComputeFontMetrics();
  // The height of "A" in this style, measured by the canvas; plus the line
  // spacing when asked.
  std::int32_t LineHeight(bool IncludingLineSpacing);
  // TextDirection with diAuto decided: by the charset under Ansi text
  // (Hebrew and Arabic read right to left; the text is then written in the
  // charset's code page, 1255 or 1256, and "083:Ansi string required" names
  // a text with a character that code page lacks), by the first strong
  // character under Unicode.
  TTextDirection FindRealTextDirection(std::u16string_view aText) const;

 private:
  // A text value, shared by the styles it is copied to: every object of a
  // table copies its model's values, the long children-style texts among
  // them, and a text once stored is never changed in place.
  class TSharedText {
   public:
    operator const std::u16string&() const { return FText ? *FText : NoText(); }
    TSharedText& operator=(std::u16string_view aText) {
      if (aText.empty()) {
        FText.reset();
      } else {
        FText = std::make_shared<const std::u16string>(aText);
      }
      return *this;
    }
    void clear() { FText.reset(); }

   private:
    static const std::u16string& NoText();
    std::shared_ptr<const std::u16string> FText;
  };
  struct TStyleValue {
    std::int32_t Number = 0;
    TColorEx ColorEx = 0;  // colours: the extended value beside the colour
    TSharedText Text;
  };

  const TStyleValue& EffectiveValue(TStyleParam aParam) const;
  const std::u16string& Text(TStyleParam aParam) const { return EffectiveValue(aParam).Text; }
  TColorEx ColorExOf(TStyleParam aColorParam) const { return EffectiveValue(aColorParam).ColorEx; }
  template <typename T>
  T Get(TStyleParam aParam) const {
    const std::int32_t number = EffectiveValue(aParam).Number;
    if constexpr (std::is_same_v<T, bool>) {
      return number != 0;
    } else {
      return static_cast<T>(number);
    }
  }
  template <typename T>
  void Set(TStyleParam aParam, T aValue) {
    StoreNumber(aParam, static_cast<std::int32_t>(aValue));
  }
  std::int32_t CommonSide(TStyleParam aSides) const;

  TStyleValue& Own(TStyleParam aParam) { return FValues[ParamIndex(aParam)]; }
  void MarkAssigned(TStyleParam aParam);
  void StoreNumber(TStyleParam aParam, std::int32_t aValue);
  void StoreText(TStyleParam aParam, std::u16string_view aValue);
  void StoreColor(TStyleParam aParam, TColor aValue);
  void StoreColorEx(TStyleParam aParam, TColorEx aValue);
  void StoreSides(TStyleParam aSides, const std::array<std::int32_t, 4>& aValues);
  // Makes the built objects that depend on a change stale, here and in
  // every style that inherits from this one.
  void Invalidate(std::uint8_t aEffects);

  // Parent links. LinkParent keeps the parent's list of children; a parent
  // that would make this style its own ancestor raises "014".
  void CheckNotAncestor(const TRenderingManager* aParent) const;
  void LinkParent(TRenderingManager* aParent);
  void SetParentStyle(TRenderingManager* aParent);
  // Takes every value now read from the parent as its own (the values it
  // shows, its tab stops, its extra parameters) and drops the parent.
  void DetachFromParent();

  // A parameter's value as it is stored, converted from what Define takes:
  // numbers for integers, truth values, charsets, ordinals and colours.
  struct TConvertedValue {
    std::int32_t Number = 0;
    std::array<std::int32_t, 4> Sides{};
    std::u16string Text;
  };
  // Define with the parameter of the key already looked up, and with its
  // value already converted where aConverted is given.
  void DefineKey(std::optional<TStyleParam> aParam, std::u16string_view aParameterName, const TQuibVariant& aValue,
                 const TConvertedValue* aConverted = nullptr);
  // Define's conversion of one value and its storing.
  void DefineParam(TStyleParam aParam, const TQuibVariant& aValue);
  // Whether the parameter's value is the name of a style (Model, Parent):
  // such a value is looked up among the named styles when it is defined.
  static bool NamesAStyle(TStyleParam aParam);
  // The value as a parameter that names no style stores it; "044" when it
  // does not convert.
  static TConvertedValue ConvertParam(TStyleParam aParam, const TQuibVariant& aValue);
  void StoreConverted(TStyleParam aParam, const TConvertedValue& aValue);
  static std::array<std::int32_t, 4> SidesValue(const TQuibVariant& aValue);
  // Parameter lines read into keys and values (StyleDefinitions.cpp), and
  // their loading over the model they name or aDefaultModel.
  struct TReadDefinition;
  static std::shared_ptr<const TReadDefinition> ReadDefinitionText(std::u16string_view aText);
  void LoadRead(const TReadDefinition& aRead, const TRenderingManager* aDefaultModel);
  TStyleCanvas& RequireCanvas(std::string_view aOperation) const;

  TStyleContext& FContext;
  std::u16string FName;
  std::array<TStyleValue, StyleParamCount> FValues;
  std::array<bool, StyleParamCount> FAssigned{};
  TRenderingManager* FParent = nullptr;
  std::vector<TRenderingManager*> FChildren;
  std::vector<std::int32_t> FTabs;
  TParamLines FParams;
  TParamLines FExtraParams;
  bool FLoaded = false;
  bool FBulletIsLabel = false;
  bool FLoading = false;

  platform::TFont FFont;
  platform::TPen FPen;
  platform::TBrush FBrush;
  bool FFontValid = false;
  bool FPenValid = false;
  bool FBrushValid = false;
  std::weak_ptr<TFontManager> FFontManager;
  const TStyleCanvas* FFontManagerCanvas = nullptr;
  std::int32_t FFontAscent100 = 0;
  std::int32_t FFontDescent100 = 0;
  bool FFontMetricsValid = false;
};

}  // namespace quib
