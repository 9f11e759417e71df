#pragma once
// What the viewer knows of a shown page besides its picture: the clickable
// areas (links, notes, attachments, the signature, media clips) with their
// icons and hints, the texts drawn on the page with the pieces of them a
// search highlights, and the bookmark node that stands in the viewer's tree.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

#include "docengine/content/annotations/Attachment.h"
#include "docengine/content/annotations/MediaClip.h"
#include "docengine/content/annotations/Note.h"
#include "docengine/core/document/QuibBookmark.h"
#include "docengine/core/values/QuibRect.h"
#include "docengine/viewer/TextSearch.h"
#include "platform/images/Bitmap.h"
#include "platform/graphics/GraphicObjects.h"

class QPainter;
class QTreeWidget;
class QTreeWidgetItem;

namespace quib {

class TDisplayCanvas;
class TDisplayPage;
class TDisplayer;
class TDisplayTextArea;
class TQuibSignature;
class TQuibSignatureResource;
class TQuibInteractiveObject;
class TTovrel;

// ---- Active areas ---------------------------------------------------------------

// A clickable rectangle of a page: a link on its own, the base of the
// interactive areas below.
class TDisplayActiveArea {
 public:
  // An area of aPage over aActiveRect (document units); the link's
  // identifier and target as SetLink split them. Use TDisplayPage's
  // AddActiveArea to make one, which puts it on its page.
  TDisplayActiveArea(TDisplayPage& aPage, const TRect& aActiveRect, std::u16string aLinkID, std::u16string aLink);
  virtual ~TDisplayActiveArea();
  TDisplayActiveArea(const TDisplayActiveArea&) = delete;
  TDisplayActiveArea& operator=(const TDisplayActiveArea&) = delete;

  // A link: OnHyperlink may change the target (or empty it), then a
  // non-empty target is followed (TDisplayCanvas::ActivateLink).
  virtual void DoOnClick();
  // Draws the area's look on the viewer's paint box; a link has none.
  virtual void Paint(QPainter& aPainter);
  // The area in paint-box pixels: each corner in page pixels, times the
  // canvas's scale, rounded, plus the viewer's sheet origin.
  virtual platform::TPixelRect PhysicalActiveRect() const;

  TTovrel& Tovrel() const;
  // The viewer; nullptr while the canvas has none.
  TDisplayer* Displayer() const;
  TDisplayCanvas& Canvas() const;
  TDisplayPage& Page() const { return FPage; }
  const TRect& ActiveRect() const { return FActiveRect; }
  const std::u16string& LinkID() const { return FLinkID; }
  const std::u16string& Link() const { return FLink; }

 protected:
  TDisplayPage& FPage;
  TRect FActiveRect;
  std::u16string FLinkID;
  std::u16string FLink;
};

// An annotation, attachment, media clip or signature on the page: the
// object's name as identifier, its client rectangle as area, an icon in two
// sizes and a hint shown while the mouse is over it.
class TInteractiveObjectArea : public TDisplayActiveArea {
 public:
  TInteractiveObjectArea(TDisplayPage& aPage, const TQuibInteractiveObject& aInteractiveObject);

  // The base rectangle, or with an icon the icon's size at its top left.
  platform::TPixelRect PhysicalActiveRect() const override;
  // The icon at the area's top left.
  void Paint(QPainter& aPainter) override;

  // The 32-pixel icon above a scale of 0.5, else the 16-pixel one; a null
  // image when the area has none.
  const QImage& Image() const;
  // The 16-pixel icon, which the note bubble shows.
  const QImage& Image16() const { return FImage16; }
  // The viewer's open note bubble belongs to this area.
  bool Opened() const;
  // The hint at the mouse position, unless the area's bubble is open.
  void ShowHint() const;

  bool AutoOpen() const { return FAutoOpen; }
  const std::u16string& Hint() const { return FHint; }
  bool ReadOnly() const { return FReadOnly; }
  const std::u16string& Title() const { return FTitle; }

 protected:
  // Loads "<aPrefix><aIconName>_16" and "_32" from the viewer's bitmaps;
  // a missing one warns and stays empty.
  void LoadIcons(std::string_view aPrefix, std::string_view aIconName);

  bool FAutoOpen = false;
  std::u16string FHint;
  QImage FImage16;
  QImage FImage32;
  bool FReadOnly = false;
  std::u16string FTitle;
};

// A note: a click opens its bubble, a second click closes it.
class TNoteArea final : public TInteractiveObjectArea {
 public:
  TNoteArea(TDisplayPage& aPage, const TQuibNote& aNote);
  void DoOnClick() override;

  std::int32_t BubbleHeight() const { return FBubbleHeight; }
  std::int32_t BubbleWidth() const { return FBubbleWidth; }
  TNoteIcon Icon() const { return FIcon; }
  const std::u16string& Text() const { return FText; }

 private:
  std::int32_t FBubbleHeight = 0;
  std::int32_t FBubbleWidth = 0;
  TNoteIcon FIcon = TNoteIcon::icNote;
  std::u16string FText;
};

// An attachment: a click opens the attached file.
class TAttachmentArea final : public TInteractiveObjectArea {
 public:
  TAttachmentArea(TDisplayPage& aPage, const TQuibAttachment& aAttachment);
  void DoOnClick() override;

  TAttachmentIcon Icon() const { return FIcon; }
  TQuibAttachmentResource* Resource() const { return FResource; }

 private:
  TAttachmentIcon FIcon = TAttachmentIcon::icPaperClip;
  TQuibAttachmentResource* FResource = nullptr;
};

// The document's signature: a click opens the explorer on its tab.
class TQuibSignatureArea final : public TInteractiveObjectArea {
 public:
  TQuibSignatureArea(TDisplayPage& aPage, const TQuibSignature& aSignature);
  void DoOnClick() override;

  TQuibSignatureResource* Resource() const { return FResource; }

 private:
  TQuibSignatureResource* FResource = nullptr;
};

// A media clip: played in place by the viewer's media player.
class TQuibMediaclipArea final : public TInteractiveObjectArea {
 public:
  // Also makes the viewer create its media player.
  TQuibMediaclipArea(TDisplayPage& aPage, const TQuibMediaClip& aMediaClip);
  void DoOnClick() override;

  // The clip's data in a temporary file of the component, written on first
  // use under the first free name TempDir + "Video" + n + the clip file's
  // extension; its name.
  const std::string& LoadMediafile();

  bool AutoStart() const { return FAutoStart; }
  std::int32_t DefaultMediaHeight() const { return FDefaultMediaHeight; }
  std::int32_t DefaultMediaWidth() const { return FDefaultMediaWidth; }
  // The media's natural size, as the player found it.
  void SetDefaultMediaSize(std::int32_t aWidth, std::int32_t aHeight) {
    FDefaultMediaWidth = aWidth;
    FDefaultMediaHeight = aHeight;
  }
  TMediaDisplayMode DisplayMode() const { return FDisplayMode; }
  std::int32_t Duration() const { return FDuration; }
  const std::string& TempFileName() const { return FTempFileName; }
  std::int32_t RepeatCount() const { return FRepeatCount; }
  TQuibMediaClipResource* Resource() const { return FResource; }
  bool ShowControls() const { return FShowControls; }
  std::int32_t Volume() const { return FVolume; }

 private:
  bool FAutoStart = false;
  std::int32_t FDefaultMediaHeight = 0;
  std::int32_t FDefaultMediaWidth = 0;
  TMediaDisplayMode FDisplayMode = TMediaDisplayMode::mdInPlace;
  std::int32_t FDuration = 0;
  std::string FTempFileName;
  std::int32_t FRepeatCount = 1;
  TQuibMediaClipResource* FResource = nullptr;
  bool FShowControls = false;
  std::int32_t FVolume = 0;
};

// ---- Texts and search highlights ------------------------------------------------------

// A piece of a search match: the part of the match that lies in one text
// area, in page pixels.
class TDisplayHighlightArea {
 public:
  // The characters aStartPos (from 1) to aStartPos + aLength - 1 of
  // aParent's text, measured with aParent's font; aOwner is the text area
  // where the match starts.
  TDisplayHighlightArea(TDisplayTextArea& aOwner, TDisplayTextArea& aParent, int aStartPos, int aLength);

  // A yellow marker line over the piece, masked so that the page shows
  // through, when the parent's page is the one shown. aPainter paints on
  // the viewer's paint box.
  void HighLight(QPainter& aPainter) const;
  TDisplayCanvas& Canvas() const;

  TDisplayTextArea& Owner() const { return FOwner; }
  TDisplayTextArea& Parent() const { return FParent; }
  int PX() const { return FPX; }
  int PY() const { return FPY; }
  int PWidth() const { return FPWidth; }
  int PHeight() const { return FPHeight; }

 private:
  TDisplayTextArea& FOwner;
  TDisplayTextArea& FParent;
  int FPX = 0;
  int FPY = 0;
  int FPWidth = 0;
  int FPHeight = 0;
};

// A text drawn on a page with DoTextOut, kept for the search.
class TDisplayTextArea {
 public:
  // aX, aY: the text's position in document units; aFont: the canvas font
  // it was drawn with; aWidth, aHeight: its width and the height of its
  // line in document units, as the canvas measured them to place it.
  TDisplayTextArea(TDisplayPage& aPage, std::int32_t aX, std::int32_t aY, std::u16string aText,
                   const platform::TFont& aFont, std::int32_t aWidth, std::int32_t aHeight);
  TDisplayTextArea(const TDisplayTextArea&) = delete;
  TDisplayTextArea& operator=(const TDisplayTextArea&) = delete;

  void ClearHighlights() { FHighlightAreas.clear(); }
  // Paints every highlight of the area.
  void HighLight(QPainter& aPainter) const;
  // The next text area of the page, else the first of the next completed
  // page that has one; nullptr at the end.
  TDisplayTextArea* NextTextArea() const;
  // Searches aValue from aStartPos (from 1) in the text continued by the
  // following text areas as a reader reads them (see RunsInto); a match
  // gets its highlights, over this area and the following ones it reaches.
  // The match's position (from 1) in this text and its length; position 0
  // when there is none. A match that starts at the word boundary between
  // this text and the next is this text's, at its length + 1.
  TSearchMatch Search(std::u16string_view aValue, int aStartPos, bool CaseSensitive, bool WholeWordsOnly);
  // aNext carries on this text's line: drawn on the same line of the same
  // page right where this text ends, as a line's pieces in different
  // styles are. Between texts that do not, a word ends (a new line, a gap,
  // another page).
  bool RunsInto(const TDisplayTextArea& aNext) const;

  const platform::TFont& Font() const { return FFont; }
  const std::vector<std::unique_ptr<TDisplayHighlightArea>>& HighlightAreas() const { return FHighlightAreas; }
  int Index() const { return FIndex; }
  void SetIndex(int aIndex) { FIndex = aIndex; }
  TDisplayPage& Page() const { return FPage; }
  const std::u16string& Text() const { return FText; }
  std::int32_t X() const { return FX; }
  std::int32_t Y() const { return FY; }

 private:
  void AddHighlight(TDisplayTextArea& aOwner, int aStartPos, int aLength);

  platform::TFont FFont;
  std::vector<std::unique_ptr<TDisplayHighlightArea>> FHighlightAreas;
  int FIndex = 0;
  TDisplayPage& FPage;
  std::u16string FText;
  std::int32_t FX;
  std::int32_t FY;
  std::int32_t FWidth;
  std::int32_t FHeight;
};

// ---- Bookmarks ------------------------------------------------------------------

// A bookmark of the display canvas, shown as a node of the viewer's
// bookmark tree that carries the bookmark as its data.
class TDisplayBookmark final : public TQuibBookmark {
 public:
  using TQuibBookmark::TQuibBookmark;
  ~TDisplayBookmark() override;

  // Adds the node under the parent's node (the root's node for a top
  // entry) of the viewer's tree.
  void CreateNode(QTreeWidgetItem& aParentNode);
  // The root's node: the first node of the tree, the top entries below it.
  void CreateRootNode(QTreeWidget& aTree);
  void SetNode(QTreeWidgetItem* aNode) { FNode = aNode; }
  // nullptr until the node is made; the tree owns it.
  QTreeWidgetItem* Node() const { return FNode; }

 private:
  QTreeWidgetItem* FNode = nullptr;
};

// The bookmark a node of the viewer's bookmark tree shows; nullptr for a
// node without one.
TDisplayBookmark* BookmarkOfNode(const QTreeWidgetItem& aNode);
void SetBookmarkOfNode(QTreeWidgetItem& aNode, TDisplayBookmark* aBookmark);

}  // namespace quib
