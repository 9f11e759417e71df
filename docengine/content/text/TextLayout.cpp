// TQuibText: the blocks a driver hands over, laid out into lines of
// segments by the line breaker. The breaker measures each character twice,
// in 1/1000 of the font size (the unit of PDF glyph widths) and in pixels of
// the canvas's working bitmap: PDF widths decide for the PDF canvas, pixel
// widths for the others, and either when the channels are synchronised, so
// that a document breaks its lines alike on screen and in PDF.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "docengine/content/text/Text.h"
#include "docengine/content/text/TextParams.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/fonts/FontManager.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/Charsets.h"
#include "docengine/core/text/TextCase.h"

namespace quib {
namespace {

using TStatus = TQuibVisualObjectStatus;
using TReason = TQuibTextSegmentReason;

std::int32_t Nearest(double x) {
  if (!(x > std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  if (!(x < std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::nearbyint(x));
}

// Where the next segment ends and why: characters [Start, End) of the
// block, and the position the following segment starts at.
struct TBreak {
  TReason Reason = TReason::srNone;
  std::size_t End = 0;
  std::size_t Next = 0;
};

// Which measure decides whether a line overflows.
struct TBreakMeasures {
  std::int64_t GlyphRoom = 0;  // 1/1000 of the font size
  std::int64_t PixelRoom = 0;
  std::int64_t GlyphSpacing = 0;
  std::int64_t PixelSpacing = 0;
  bool Synchronized = false;
  bool Pdf = false;
};

TBreakMeasures MeasuresFor(TQuibCanvas& aCanvas, const TRenderingManager& aStyle, std::int32_t aAvailWidth) {
  TQuib& quib = aCanvas.Quib();
  const double fontSize = std::max(1, std::abs(aStyle.FontSize()));
  const double perPixel = aCanvas.WorkingBitmapXYPerPixel() > 0 ? aCanvas.WorkingBitmapXYPerPixel() : 1;
  const auto glyphs = [&](std::int32_t units) {
    return Nearest(aCanvas.UnitToPoint(Nearest(units * 1000.0 / fontSize)));
  };
  TBreakMeasures m;
  m.GlyphRoom = glyphs(aAvailWidth);
  m.PixelRoom = Nearest(aAvailWidth / perPixel);
  m.GlyphSpacing = glyphs(aStyle.CharacterSpacing());
  m.PixelSpacing = Nearest(aStyle.CharacterSpacing() / perPixel);
  m.Synchronized = quib.SynchronizeChannels();
  m.Pdf = quib.Channel() == TOutputChannel::chPDF;
  return m;
}

bool IsBreakAfter(TCharType aType) {
  return aType == TCharType::chSpace || aType == TCharType::chHyphen || aType == TCharType::chPunctuation;
}

// The Western Ansi code page: with it, the default charset reads text as it is.
constexpr int WesternCodePage = 1252;

// A Unicode text in a font of a charset of its own shows what that font
// shows for the text's bytes in the system's Ansi code page: the bytes are
// read as text of the charset's code page ("\xC1\xC2" in a Greek font is
// Greek capitals). A text holding characters the system's code page lacks
// is Unicode through and through and is left as it is, rather than turned
// into question marks; so is one that would change length (a multi-byte
// code page), which would lose the way back to the characters of the
// source a continued text needs.
void ReadInCharsetCodePage(std::u16string& aText, TFontCharset aCharset) {
  const int system = SystemAnsiCodePage();
  if (aCharset == AnsiCharset || (aCharset == DefaultCharset && system == WesternCodePage)) return;
  std::string bytes;
  if (!TryUnicodeToAnsi(aText, system, bytes)) return;
  std::u16string read = AnsiToUnicode(bytes, CharsetToCodePage(aCharset));
  if (read.size() == aText.size()) aText = std::move(read);
}

}  // namespace

// ---- Blocks ------------------------------------------------------------------------------

void TQuibText::AddBlock(std::u16string_view aText, TRenderingManager& aStyle, TQuibText& aSourceText,
                         std::int32_t aTabCount, std::int32_t aSpaceBefore) {
  TSubstitutedText block = SubstituteTextParams(aText);
  std::size_t start = 0;
  std::int64_t origin = FAbsPos;
  if (FSkipPos > 0) {
    // A continued text passes over what the pages before drew.
    if (std::cmp_less_equal(aText.size(), FSkipPos)) {
      FSkipPos -= static_cast<std::int32_t>(aText.size());
      return;
    }
    while (start < block.Text.size() && block.SourcePos[start] < FSkipPos) ++start;
    origin -= FSkipPos;
    FSkipPos = 0;
  }

  const TSwitchedCanvasStyle switched(Canvas(), aStyle);
  if (start == 0 && aTabCount > 0) {
    block.Text.insert(0, static_cast<std::size_t>(aTabCount), u'\t');
    block.SourcePos.insert(block.SourcePos.begin(), static_cast<std::size_t>(aTabCount), 0);
  }
  const TFontCase fontCase = aStyle.FontCase();
  if (fontCase == TFontCase::fcUpper || fontCase == TFontCase::fcLower || fontCase == TFontCase::fcEveryFirstUpper ||
      (fontCase == TFontCase::fcFirstUpper && FFirstBlock && start == 0)) {
    std::u16string cased = ApplyFontCase(block.Text, fontCase);
    // Case mappings that change the length would lose the map to the source.
    if (cased.size() == block.Text.size()) block.Text = std::move(cased);
  }
  FFirstBlock = false;
  if (Quib().TextEncoding() == TTextEncoding::tcUnicode) ReadInCharsetCodePage(block.Text, aStyle.FontCharset());
  LayoutBlock(block, start, aSpaceBefore, aSourceText, origin);
}

void TQuibText::LayoutBlock(const TSubstitutedText& aBlock, std::size_t aStart, std::int32_t aSpaceBefore,
                            TQuibText& aSourceText, std::int64_t aOrigin) {
  TQuibCanvas& canvas = Canvas();
  TRenderingManager& style = canvas.RenderingManager();
  const std::u16string& text = aBlock.Text;
  const std::shared_ptr<TFontManager> fontManager = style.GetFontManager();
  if (fontManager == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TQuibText.LayoutBlock");
  const bool rightToLeft = GetRealTextDirection() == TTextDirection::diRightToLeft;
  const TScannedText scan = fontManager->ScanText(
      text, rightToLeft,
      {.FontSize = style.FontSize(), .CharacterSpacing = style.CharacterSpacing(), .LengthUnit = Quib().LengthUnit()});
  const bool fullJustify = style.Alignment() == THorzAlignment::haFullJustify;

  TQuibTextLine* line = nullptr;
  if (aSpaceBefore < 0) {
    line = LastLine();
    if (line == nullptr) line = &NewLine(false);
  } else {
    if (TQuibTextLine* last = LastLine()) last->SetParaEnd(true);
    line = &NewLine(true);
    line->SetAdditionalSpaceBefore(aSpaceBefore);
  }
  FOffsetX = 0;

  // The breaker for the segment from p on the current line.
  const auto breakNext = [&](std::size_t p) {
    const TBreakMeasures m = MeasuresFor(canvas, style, line->AvailWidth());
    std::int64_t glyphs = 0;
    std::int64_t pixels = 0;
    TBreak result;
    for (std::size_t r = p;; ++r) {
      if (r >= text.size()) return TBreak{TReason::srEndOfBlock, text.size(), text.size()};
      glyphs += scan.GlWidths[r];
      pixels += scan.PxWidths[r];
      const bool overflow =
          m.Synchronized ? (glyphs > m.GlyphRoom || pixels > m.PixelRoom) : (m.Pdf ? glyphs > m.GlyphRoom : pixels > m.PixelRoom);
      const TCharType type = scan.CharTypes[r];
      if (overflow) {
        if (r == p) {
          if (BoundingOffset().X > 0 && FWrapable && LineCount() == 1 && !line->HasTextSegment()) {
            return TBreak{TReason::srEndOfLine, p, p};
          }
          if (FAlwaysShow) return TBreak{TReason::srEndOfBlock, p + 1, text.size()};
          return TBreak{};
        }
        std::size_t end = p;
        bool found = false;
        if (FWrapable) {
          if (type == TCharType::chSpace) {
            end = r + 1;
            found = true;
          } else {
            for (std::size_t q = r; q-- > p;) {
              if (IsBreakAfter(scan.CharTypes[q])) {
                end = q + 1;
                found = true;
                break;
              }
            }
          }
        }
        // A word longer than the line is cut; a word after other segments
        // (words, a bullet, a tab) moves whole to the next line.
        if (!found) end = line->SegmentCount() > 0 ? p : r;
        return TBreak{TReason::srEndOfLine, end, end};
      }
      if (type != TCharType::chTab && type != TCharType::chEOP && type != TCharType::chNeutral) {
        glyphs += m.GlyphSpacing;
        pixels += m.PixelSpacing;
      }
      if (type == TCharType::chSpace && fullJustify) return TBreak{TReason::srEndOfWord, r + 1, r + 1};
      if (type == TCharType::chTab) return TBreak{TReason::srTab, r, r + 1};
      if (type == TCharType::chEOP) {
        std::size_t next = r + 1;
        if (text[r] == u'\r' && next < text.size() && text[next] == u'\n') ++next;
        return TBreak{TReason::srEndOfParagraph, r, next};
      }
      if (rightToLeft && r + 1 < text.size() && scan.Directions[r] != scan.Directions[r + 1]) {
        return TBreak{TReason::srEndOfDirection, r + 1, r + 1};
      }
    }
    return result;
  };

  bool firstSegment = true;
  int emptyLines = 0;
  std::size_t p = aStart;
  while (true) {
    const TBreak next = breakNext(p);
    if (next.Reason == TReason::srNone) {
      // Not one character fits: on a line that holds nothing yet another
      // line would not help; after a bullet or a tab a new line may.
      if (line->SegmentCount() == 0) {
        if (!FAlwaysShow) SetStatus(TStatus::stTooWide);
        return;
      }
      line = &NewLine(false);
      continue;
    }

    auto segment = std::make_unique<TQuibTextSegment>(*line, style, next.Reason);
    segment->SetText(text.substr(p, next.End - p));
    std::int32_t width = canvas.TextWidth(segment->Text());
    if ((next.Reason == TReason::srEndOfWord || next.Reason == TReason::srEndOfDirection) && fullJustify) {
      width += style.CharacterSpacing();
      const std::int32_t space = canvas.TextWidth(u" ") + style.CharacterSpacing();
      segment->SetJustifySpaceWidth(std::clamp(space, 0, 65535));
    }
    if (rightToLeft && next.End > p) segment->SetRightToLeft(scan.Directions[next.End - 1]);
    segment->SetLink(aSourceText.Link());
    if (firstSegment && aSourceText.FLocationPending && !aSourceText.LocationName().empty()) {
      segment->SetLocationOf(&aSourceText);
    }
    firstSegment = false;
    TQuibTextSegment& added = line->AddSegment(std::move(segment));
    added.SetWidth(width);
    if (aSourceText.FFirstSegment == nullptr) aSourceText.FFirstSegment = &added;
    aSourceText.FLastSegment = &added;
    FAbsPos = static_cast<std::int32_t>(aOrigin + aBlock.SourcePos[std::min(next.Next, text.size())]);
    line->SetEndPos(FAbsPos);

    bool endOfBlock = false;
    switch (next.Reason) {
      case TReason::srTab:
        if (!line->AddTab()) line = &NewLine(false);
        break;
      case TReason::srEndOfLine:
        // A line that takes nothing twice running cannot take the rest.
        emptyLines = next.End == p && !line->HasTextSegment() ? emptyLines + 1 : 0;
        if (emptyLines >= 2) {
          if (!FAlwaysShow) SetStatus(TStatus::stTooWide);
          return;
        }
        line = &NewLine(false);
        break;
      case TReason::srEndOfParagraph:
        line->SetParaEnd(true);
        if (next.Next < text.size()) line = &NewLine(true);
        break;
      case TReason::srEndOfBlock:
        endOfBlock = true;
        break;
      default:
        break;
    }
    if (!FWrapable && FLines.size() >= 2) {
      const TQuibTextLine* dropped = FLines.back().get();
      if (aSourceText.FFirstSegment != nullptr && &aSourceText.FFirstSegment->Line() == dropped) {
        aSourceText.ClearFirstAndLastSegments();
      } else if (aSourceText.FLastSegment != nullptr && &aSourceText.FLastSegment->Line() == dropped) {
        aSourceText.FLastSegment = aSourceText.FFirstSegment;
      }
      FLines.pop_back();
      return;
    }
    if (endOfBlock) return;
    p = next.Next;
  }
}

}  // namespace quib
