/*
 * Keeps one constant row per setting and hands a row out by its enumerator. The enumerator's value
 * is the row index, so a lookup needs no search, and a compile-time check ties the table's order
 * to the enumeration. The rows are static, so a returned reference stays valid.
 */
#include "docengine/core/settings/QuibProperties.h"

#include <array>
#include <cstddef>

namespace quib {
namespace {

// Names for the table's two flag columns, so that a row reads as words; a plain false stands where
// the flag does not apply. Every row sets exactly one of the two.
constexpr bool NotWhileActive = true;
constexpr bool Recorded = true;

using P = TQuibProperty;

// Settings that shape the whole output refuse changes during a document;
// the image settings and page-number formats may change between pages and
// are therefore recorded.
constexpr std::array<TQuibPropertyRule, 26> PropertyRules = {{
    {P::Author, "Author", NotWhileActive, false},
    {P::Keywords, "Keywords", NotWhileActive, false},
    {P::Subject, "Subject", NotWhileActive, false},
    {P::Title, "Title", NotWhileActive, false},
    {P::Producer, "Producer", NotWhileActive, false},
    {P::FileName, "FileName", NotWhileActive, false},
    {P::OutStream, "OutStream", NotWhileActive, false},
    {P::CompressionPolicy, "CompressionPolicy", NotWhileActive, false},
    {P::TextEncoding, "TextEncoding", NotWhileActive, false},
    {P::EmbedFonts, "EmbedFonts", NotWhileActive, false},
    {P::PDFVersion, "PDFVersion", NotWhileActive, false},
    {P::PDF_A, "PDF_A", NotWhileActive, false},
    {P::WantPageCount, "WantPageCount", NotWhileActive, false},
    {P::SynchronizeChannels, "SynchronizeChannels", NotWhileActive, false},
    {P::LengthUnit, "LengthUnit", NotWhileActive, false},
    {P::SlideShowAutoLoop, "SlideShowAutoLoop", NotWhileActive, false},
    {P::SlideShowCanClick, "SlideShowCanClick", NotWhileActive, false},
    {P::ViewerExplorerLayout, "ViewerExplorerLayout", NotWhileActive, false},
    {P::ViewerFitMode, "ViewerFitMode", NotWhileActive, false},
    {P::ViewerPageLayout, "ViewerPageLayout", NotWhileActive, false},
    {P::ViewerPreferences, "ViewerPreferences", NotWhileActive, false},
    {P::ViewerShowMode, "ViewerShowMode", NotWhileActive, false},
    {P::ImageCompressMode, "ImageCompressMode", false, Recorded},
    {P::JpegQuality, "JpegQuality", false, Recorded},
    {P::SmartStretchDraw, "SmartStretchDraw", false, Recorded},
    {P::PageNumberFormat, "PageNumberFormat", false, Recorded},
}};

// JpegQuality has the value 23, so its row must sit at index 23. A missing row is caught too: the
// array would end in a zeroed row whose Property is 0, not 25.
constexpr bool RulesInPropertyOrder() {
  for (std::size_t i = 0; i < PropertyRules.size(); ++i) {
    if (static_cast<std::size_t>(PropertyRules[i].Property) != i) return false;
  }
  return true;
}
static_assert(RulesInPropertyOrder(), "one rule per property, in the order of TQuibProperty");

}  // namespace

// A value past the table, such as one cast from a bad byte, makes at() throw std::out_of_range.
const TQuibPropertyRule& PropertyRule(TQuibProperty property) {
  return PropertyRules.at(static_cast<std::size_t>(property));
}

}  // namespace quib
