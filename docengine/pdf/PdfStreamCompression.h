#pragma once
// Which streams of a PDF file are deflated, by what they hold and the
// component's compression policy. Data that arrives already encoded
// (images) and the metadata packet, which must stay readable as it is, are
// never deflated again.

#include <array>
#include <cstddef>
#include <cstdint>

#include "docengine/core/settings/QuibEnums.h"

namespace quib {

enum class TPdfStreamKind : std::uint8_t {
  PageContent,   // page content streams and other drawing streams
  FontProgram,   // embedded TrueType subsets
  ColorProfile,  // the sRGB ICC profile
  Function,      // PostScript calculator functions
  UnicodeCMap,   // the code-to-glyph maps of Unicode fonts
  Metadata,      // the XMP packet
  EncodedImage,  // image data, already in its filter's encoding
};

struct TPdfStreamCompression {
  TPdfStreamKind Kind;
  // Deflated under cpNormal, cpHigh and cpFast, in TCompressionPolicy order.
  std::array<bool, 3> ByPolicy;
};

inline constexpr std::array<TPdfStreamCompression, 7> PdfStreamCompressions = {{
    {TPdfStreamKind::PageContent, {false, true, false}},
    {TPdfStreamKind::FontProgram, {false, true, false}},
    {TPdfStreamKind::ColorProfile, {false, true, false}},
    {TPdfStreamKind::Function, {false, true, false}},
    {TPdfStreamKind::UnicodeCMap, {true, true, false}},
    {TPdfStreamKind::Metadata, {false, false, false}},
    {TPdfStreamKind::EncodedImage, {false, false, false}},
}};

constexpr bool CompressesStream(TPdfStreamKind aKind, TCompressionPolicy aPolicy) {
  const auto policy = static_cast<std::size_t>(aPolicy);
  for (const TPdfStreamCompression& row : PdfStreamCompressions) {
    if (row.Kind == aKind) return policy < row.ByPolicy.size() && row.ByPolicy[policy];
  }
  return false;
}

static_assert(CompressesStream(TPdfStreamKind::UnicodeCMap, TCompressionPolicy::cpNormal));
static_assert(!CompressesStream(TPdfStreamKind::PageContent, TCompressionPolicy::cpNormal));

}  // namespace quib
