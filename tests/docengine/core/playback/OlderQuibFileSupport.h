#pragma once
// Recorded-document files of the older format (1), made by hand as older
// programs wrote them: a stream of one portrait page of 600 by 800 points,
// and the file around it with its pictures. Used by the tests and by the
// fuzz target's seed maker.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/resources/GraphicKinds.h"
#include "docengine/core/streams/QuibMemoryStream.h"

namespace quib::testing {

// Makes aCode a format-1 stream and writes the document start with its
// title and the first page; the caller writes the page's records and the end.
inline void WriteOlderDocumentStart(TQuibDocument& aCode, std::u16string_view aTitle) {
  aCode.SetDocumentFormatVersion(OlderFormatVersion);
  aCode.WriteOpCode(TQuibOpCode::DocumentStart);
  for (const std::u16string_view text : {std::u16string_view(u""), std::u16string_view(u"(unused)"),
                                         std::u16string_view(u""), std::u16string_view(u""),
                                         std::u16string_view(u""), aTitle}) {
    aCode.WriteString(text);
  }
  aCode.WriteByte(static_cast<std::uint8_t>(TLengthUnit::luPoint));
  aCode.WriteBoolean(false);  // EmbedFonts
  aCode.WriteBoolean(false);  // WantPageCount
  aCode.WriteOpCode(TQuibOpCode::NewPage);
  aCode.WriteByte(static_cast<std::uint8_t>(TPrinterOrientation::poPortrait));
  aCode.WriteIntegers(std::vector<std::int32_t>{600, 800, 0});
  aCode.WriteBoolean(false);
  aCode.WriteBoolean(false);
  aCode.WriteString(u"");
}

// The bytes of a format-1 file of one page in one chapter holding aCode
// and the bitmap files aPictures, "Pic1" first.
inline std::string OlderQuibFile(const TQuibDocument& aCode, std::span<const std::vector<std::uint8_t>> aPictures) {
  TQuibMemoryStream file;
  file.Write(std::as_bytes(std::span("Pramolis Tovrel-3.1\0\0\0", 22)));
  file.WriteByte(OlderFormatVersion);
  file.WriteInteger(static_cast<std::int32_t>(aCode.CodeSize()));
  file.WriteInteger(static_cast<std::int32_t>(aPictures.size()));
  file.WriteInteger(1);  // pages
  file.WriteInteger(1);  // chapters
  file.WriteInteger(1);  // pages of the chapter
  file.Write(aCode.Code());
  for (const std::vector<std::uint8_t>& picture : aPictures) {
    file.WriteByte(static_cast<std::uint8_t>(TQuibGraphicType::grBitmap));
    file.WriteInteger(static_cast<std::int32_t>(picture.size()));
    file.Write(std::as_bytes(std::span(picture)));
  }
  const std::span<const std::byte> bytes = file.Memory();
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace quib::testing
