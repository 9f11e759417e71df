/*
 * Turns a font file into a face whose metrics are gathered once and whose glyphs, advances and raw
 * tables can be queried afterwards. Open gets the shared FreeType library, opens the face and
 * hands it to the constructor, which fills info_ and then finds the face's offset in its file.
 * Later glyph and table queries lock faceMutex_ around their FreeType calls. Raw data requests
 * build on one another: TableLength gives sizes, FontDataSize applies the offset, ReadFontData
 * copies, and TableBytes keeps whole tables.
 */
#include "platform/fonts/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <array>
#include <mutex>
#include <span>

#include "platform/text/ByteOrder.h"
#include "platform/text/Utf16.h"
#include "platform/text/Utf8.h"

namespace platform {
namespace {

// The static pointer holds one reference to the library and each face holds another, so
// FT_Done_FreeType runs after the last of them is gone. If initialisation throws, the once flag
// stays unset and the next call tries again.
std::shared_ptr<FT_LibraryRec_> SharedLibrary() {
  static std::once_flag once;
  static std::shared_ptr<FT_LibraryRec_> library;
  std::call_once(once, [] {
    FT_Library handle = nullptr;
    if (FT_Init_FreeType(&handle) != 0) throw FontError("FreeType cannot be initialised");
    library.reset(handle, FT_Done_FreeType);
  });
  return library;
}

// FontTableTag order (first byte lowest) to FreeType's (first byte highest).
FT_ULong ToFreeTypeTag(std::uint32_t tag) { return SwapBytes32(tag); }

// A name record as UTF-8: Windows records are UTF-16 big-endian, the other
// platforms' (Macintosh Roman in practice) are taken byte for byte.
std::string NameText(const FT_SfntName& name) {
  // The record's string has no terminating zero, so its length has to be passed along.
  const std::string_view bytes(reinterpret_cast<const char*>(name.string), name.string_len);
  if (name.platform_id == TT_PLATFORM_MICROSOFT || name.platform_id == TT_PLATFORM_APPLE_UNICODE) {
    return Utf16ToUtf8(Utf16FromBEBytes(bytes));
  }
  std::string text;
  for (const char byte : bytes) AppendUtf8(text, static_cast<unsigned char>(byte));
  return text;
}

// The best record of a name: Windows US English, then any Windows
// language, then any other platform.
std::string FaceName(FT_Face face, FT_UShort nameId) {
  // Rank 0 means nothing found yet, so the first matching record is always taken. The strict
  // comparison below keeps the earlier of two records with equal rank: ranks 1, 2, 2, 3 take the
  // first, second and fourth.
  int bestRank = 0;
  std::string best;
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != nameId) continue;
    int rank = 1;
    if (name.platform_id == TT_PLATFORM_MICROSOFT) rank = name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES ? 3 : 2;
    if (rank > bestRank) {
      bestRank = rank;
      best = NameText(name);
    }
  }
  return best;
}

}  // namespace

std::shared_ptr<const FontFace> FontFace::Open(const std::filesystem::path& file, long index) {
  std::shared_ptr<FT_LibraryRec_> library = SharedLibrary();
  FT_Face face = nullptr;
  if (FT_New_Face(library.get(), file.c_str(), index, &face) != 0) {
    throw FontError("cannot open font " + file.string() + " (face " + std::to_string(index) + ")");
  }
  if (!FT_IS_SCALABLE(face)) {
    // No FontFace owns the handle yet, so it is released by hand before the throw.
    FT_Done_Face(face);
    throw FontError("font " + file.string() + " has no outlines");
  }
  // The constructor is private, which rules out std::make_shared here.
  return std::shared_ptr<const FontFace>(new FontFace(std::move(library), face, file, index));
}

// ReadInfo has to run first: ReadFaceOffset goes through TableLength, which answers nothing until
// info_.Sfnt is set.
FontFace::FontFace(std::shared_ptr<FT_LibraryRec_> library, FT_FaceRec_* face, std::filesystem::path file,
                   long index)
    : library_(std::move(library)), face_(face), file_(std::move(file)), index_(index) {
  ReadInfo();
  faceOffset_ = ReadFaceOffset();
}

// The destructor body runs before the members are destroyed, so library_ still keeps FreeType
// alive while the face is closed.
FontFace::~FontFace() { FT_Done_Face(face_); }

unsigned FontFace::GlyphIndex(char32_t character) const {
  const std::lock_guard lock(faceMutex_);
  unsigned glyph = FT_Get_Char_Index(face_, character);
  // The second lookup runs only when the first finds nothing: code 0x41 in a symbol face is then
  // tried as 0xF041.
  if (glyph == 0 && info_.SymbolEncoded && character < 0x100) glyph = FT_Get_Char_Index(face_, 0xF000 | character);
  return glyph;
}

int FontFace::AdvanceInFontUnits(unsigned glyph) const {
  FT_Fixed advance = 0;
  const std::lock_guard lock(faceMutex_);
  // FT_LOAD_NO_SCALE makes FreeType return plain font units instead of 16.16 fixed point, so the
  // cast below needs no shift.
  if (glyph >= GlyphCount() || FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
  return static_cast<int>(advance);
}

unsigned FontFace::GlyphCount() const { return static_cast<unsigned>(face_->num_glyphs); }

std::optional<std::size_t> FontFace::TableLength(std::uint32_t tag) const {
  if (!info_.Sfnt) return std::nullopt;
  FT_ULong length = 0;
  const std::lock_guard lock(faceMutex_);
  // With no buffer and a length of 0, FreeType only reports the table's size. Tag 0 gives the size
  // of the whole file, collection header included.
  if (FT_Load_Sfnt_Table(face_, ToFreeTypeTag(tag), 0, nullptr, &length) != 0) return std::nullopt;
  return length;
}

std::optional<std::size_t> FontFace::WholeFileSize() const {
  const std::optional<std::size_t> length = TableLength(0);
  // For a face starting at 1200 in a collection of 5000 bytes the answer is 3800, which includes
  // whatever follows the face in the file.
  if (!length || *length < faceOffset_) return std::nullopt;
  return *length - faceOffset_;
}

std::optional<std::size_t> FontFace::FontDataSize(std::uint32_t tag, std::size_t offset) const {
  const std::optional<std::size_t> total = tag == 0 ? WholeFileSize() : TableLength(tag);
  // An offset exactly at the end is accepted and leaves 0 bytes; only one beyond it gives nothing.
  if (!total || offset > *total) return std::nullopt;
  return *total - offset;
}

std::optional<std::size_t> FontFace::ReadFontData(std::uint32_t tag, std::size_t offset,
                                                  std::span<std::byte> buffer) const {
  // This call locks faceMutex_ itself and the mutex is not recursive, so the lock below may be
  // taken only after it returns.
  const std::optional<std::size_t> available = FontDataSize(tag, offset);
  if (!available) return std::nullopt;
  const std::size_t count = std::min(*available, buffer.size());
  // FreeType takes a length of 0 as a question about the size, so an empty read is answered before
  // it gets there.
  if (count == 0) return 0;
  // FreeType reads tag 0 from the start of the file; a face of a collection
  // starts further on.
  const std::size_t from = tag == 0 ? faceOffset_ + offset : offset;
  FT_ULong length = count;
  const std::lock_guard lock(faceMutex_);
  if (FT_Load_Sfnt_Table(face_, ToFreeTypeTag(tag), static_cast<FT_Long>(from),
                         reinterpret_cast<FT_Byte*>(buffer.data()), &length) != 0) {
    return std::nullopt;
  }
  return count;
}

std::shared_ptr<const std::vector<std::byte>> FontFace::TableBytes(std::uint32_t tag) const {
  if (tag == 0) return nullptr;
  // The order of locks is tablesMutex_ first, then faceMutex_ inside the calls below. Code that
  // holds faceMutex_ must not call this method, or two threads could block each other.
  const std::lock_guard lock(tablesMutex_);
  if (const auto known = tables_.find(tag); known != tables_.end()) return known->second;
  const std::optional<std::size_t> length = FontDataSize(tag, 0);
  const std::optional<std::size_t> fileLength = TableLength(0);
  // A table longer than its file is damaged: no buffer is sized by it.
  if (!length || !fileLength || *length > *fileLength) return nullptr;
  std::vector<std::byte> bytes(*length);
  // An empty optional compares unequal to any size, so this catches a refused read as well as a
  // short one. Failures are not stored, and a later request tries again.
  if (ReadFontData(tag, 0, bytes) != bytes.size()) return nullptr;
  auto shared = std::make_shared<const std::vector<std::byte>>(std::move(bytes));
  tables_.emplace(tag, shared);
  return shared;
}

// Finds the face's offset through the header of a collection: the tag at byte 0, the number of
// faces at byte 8 and a list of 4-byte offsets from byte 12. Face 2 has its entry at 12 + 4 * 2 =
// 20. A single-font file or a failed read gives 0. The minimum of 16 bytes is the header plus one
// entry.
std::size_t FontFace::ReadFaceOffset() const {
  const std::optional<std::size_t> fileSize = TableLength(0);
  if (!fileSize || *fileSize < 16) return 0;
  std::array<FT_Byte, 16> header{};
  const std::span<const std::byte> bytes = std::as_bytes(std::span(header));
  FT_ULong length = 12;
  if (FT_Load_Sfnt_Table(face_, 0, 0, header.data(), &length) != 0) return 0;
  if (LoadBigEndian32(bytes, 0) != TTAG_ttcf) return 0;
  const std::uint32_t faceCount = LoadBigEndian32(bytes, 8);
  // The low 16 bits of a FreeType face index are the face's number; the higher bits can select a
  // named instance of a variable font.
  const auto face = static_cast<std::uint32_t>(index_ & 0xFFFF);
  const std::size_t entry = 12 + 4 * static_cast<std::size_t>(face);
  if (face >= faceCount || entry + 4 > *fileSize) return 0;
  length = 4;
  if (FT_Load_Sfnt_Table(face_, 0, static_cast<FT_Long>(entry), header.data(), &length) != 0) return 0;
  const std::uint32_t offset = LoadBigEndian32(bytes, 0);
  return offset + 12u <= *fileSize ? offset : 0;
}

// Fills info_ in layers: FreeType's general values first, then the font's own tables over them,
// then measured values for what is still 0. It runs in the constructor, before another thread can
// hold the face, and takes no lock itself because GlyphIndex, AdvanceInFontUnits and TableLength
// each lock faceMutex_.
void FontFace::ReadInfo() {
  FT_Face f = face_;
  FaceInfo& info = info_;
  info.Sfnt = FT_IS_SFNT(f);
  info.FixedPitch = FT_IS_FIXED_WIDTH(f);
  info.Bold = (f->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  info.Italic = (f->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  info.FamilyName = f->family_name ? f->family_name : "";
  info.StyleName = f->style_name ? f->style_name : "";
  if (const char* postScript = FT_Get_Postscript_Name(f)) info.PostScriptName = postScript;

  // What every scalable face has; the tables below refine it.
  info.UnitsPerEm = f->units_per_EM > 0 ? f->units_per_EM : 1000;
  info.HheaAscender = f->ascender;
  info.HheaDescender = f->descender;
  // The gap is what the line height has beyond ascent and descent: height 1250, ascender 950 and
  // descender -250 leave 50.
  info.HheaLineGap = std::max(0, f->height - (f->ascender - f->descender));
  info.AdvanceWidthMax = f->max_advance_width;
  info.XMin = static_cast<int>(f->bbox.xMin);
  info.YMin = static_cast<int>(f->bbox.yMin);
  info.XMax = static_cast<int>(f->bbox.xMax);
  info.YMax = static_cast<int>(f->bbox.yMax);
  info.UnderlinePosition = f->underline_position;
  info.UnderlineSize = f->underline_thickness;
  info.WeightClass = info.Bold ? 700 : 400;

  bool hasUnicodeMap = false;
  bool hasSymbolMap = false;
  for (FT_Int i = 0; i < f->num_charmaps; ++i) {
    const FT_CharMap map = f->charmaps[i];
    if (map->encoding == FT_ENCODING_UNICODE) hasUnicodeMap = true;
    if (map->encoding == FT_ENCODING_MS_SYMBOL) hasSymbolMap = true;
  }
  // A face that also has a Unicode map is treated as an ordinary one. FreeType selects a Unicode
  // map by itself on opening, so a lone symbol map is selected explicitly for the lookups in
  // GlyphIndex.
  info.SymbolEncoded = hasSymbolMap && !hasUnicodeMap;
  if (info.SymbolEncoded) FT_Select_Charmap(f, FT_ENCODING_MS_SYMBOL);

  const auto* head = info.Sfnt ? static_cast<const TT_Header*>(FT_Get_Sfnt_Table(f, FT_SFNT_HEAD)) : nullptr;
  const auto* hhea = info.Sfnt ? static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(f, FT_SFNT_HHEA)) : nullptr;
  const auto* post = info.Sfnt ? static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(f, FT_SFNT_POST)) : nullptr;
  const auto* os2 = info.Sfnt ? static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2)) : nullptr;
  // FreeType marks a missing OS/2 table with version 0xFFFF; its other fields must not be used
  // then.
  if (os2 && os2->version == 0xFFFF) os2 = nullptr;

  if (head) {
    info.XMin = head->xMin;
    info.YMin = head->yMin;
    info.XMax = head->xMax;
    info.YMax = head->yMax;
    info.LowestRecPpem = head->Lowest_Rec_PPEM;
  }
  if (hhea) {
    info.HheaAscender = hhea->Ascender;
    info.HheaDescender = hhea->Descender;
    info.HheaLineGap = hhea->Line_Gap;
    info.AdvanceWidthMax = hhea->advance_Width_Max;
  }
  if (post) {
    // The angle is stored as 16.16 fixed point: -786432 / 65536 is -12 degrees.
    info.ItalicAngle = static_cast<double>(post->italicAngle) / 65536.0;
    info.UnderlinePosition = post->underlinePosition;
    info.UnderlineSize = post->underlineThickness;
    info.FixedPitch = post->isFixedPitch != 0;
  }

  // Defaults for a face without an OS/2 table. They come after the hhea block so that they take
  // its refined values. WinDescent counts downwards as positive, so a descender of -250 becomes
  // 250.
  info.WinAscent = info.HheaAscender;
  info.WinDescent = -info.HheaDescender;
  info.TypoAscender = info.HheaAscender;
  info.TypoDescender = info.HheaDescender;
  info.TypoLineGap = info.HheaLineGap;
  info.StrikeoutSize = info.UnderlineSize;
  bool hasCharRange = false;
  if (os2) {
    info.WinAscent = os2->usWinAscent;
    info.WinDescent = os2->usWinDescent;
    info.TypoAscender = os2->sTypoAscender;
    info.TypoDescender = os2->sTypoDescender;
    info.TypoLineGap = os2->sTypoLineGap;
    info.AvgCharWidth = os2->xAvgCharWidth;
    info.WeightClass = os2->usWeightClass;
    info.FsType = os2->fsType;
    std::copy(std::begin(os2->panose), std::end(os2->panose), std::begin(info.Panose));
    info.FamilyClass = os2->sFamilyClass;
    info.StrikeoutSize = os2->yStrikeoutSize;
    info.StrikeoutPosition = os2->yStrikeoutPosition;
    info.FirstChar = os2->usFirstCharIndex;
    info.LastChar = os2->usLastCharIndex;
    hasCharRange = true;
    // The table grew with its versions, so newer fields are read only when the version has them. A
    // cap height or x-height left at 0 here is measured from the glyphs below.
    if (os2->version >= 1) {
      info.HasCodePageRange = true;
      info.CodePageRange1 = static_cast<std::uint32_t>(os2->ulCodePageRange1);
      info.CodePageRange2 = static_cast<std::uint32_t>(os2->ulCodePageRange2);
    }
    if (os2->version >= 2) {
      info.CapHeight = os2->sCapHeight;
      info.XHeight = os2->sxHeight;
      info.DefaultChar = os2->usDefaultChar;
      info.BreakChar = os2->usBreakChar;
    }
  }

  // Glyphs with no advance are left out of the count: advances 0, 500 and 700 average to 600. A
  // face without a single positive advance gets half an em.
  if (info.AvgCharWidth == 0) {
    // The average of the advances of all glyphs that have one, as later
    // OS/2 versions define it.
    long sum = 0;
    long count = 0;
    for (unsigned glyph = 0; glyph < GlyphCount(); ++glyph) {
      const int advance = AdvanceInFontUnits(glyph);
      if (advance > 0) {
        sum += advance;
        ++count;
      }
    }
    info.AvgCharWidth = count > 0 ? static_cast<int>(sum / count) : info.UnitsPerEm / 2;
  }
  // Cap height and x-height from the tops of "H" and "x" where the font
  // does not give them.
  const auto glyphTop = [f, this](char32_t c) {
    const unsigned glyph = GlyphIndex(c);
    // FT_LOAD_NO_SCALE leaves the glyph's metrics in font units, like the rest of info_. A missing
    // or unreadable glyph gives 0, so the height stays 0.
    if (glyph == 0 || FT_Load_Glyph(f, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return 0;
    return static_cast<int>(f->glyph->metrics.horiBearingY);
  };
  if (info.CapHeight == 0) info.CapHeight = glyphTop(U'H');
  if (info.XHeight == 0) info.XHeight = glyphTop(U'x');
  // Without an OS/2 table the strike-out runs through the middle of the
  // lower-case letters.
  if (!os2) info.StrikeoutPosition = info.XHeight / 2;

  // FreeType walks the character map in ascending order and reports glyph 0 at its end. LastChar
  // therefore ends as the highest code that fits 16 bits: a map of U+0020, U+00E9 and U+1F600
  // gives 0x20 and 0xE9.
  if (!hasCharRange) {
    FT_UInt glyph = 0;
    FT_ULong code = FT_Get_First_Char(f, &glyph);
    if (glyph != 0) info.FirstChar = static_cast<std::uint16_t>(std::min<FT_ULong>(code, 0xFFFF));
    while (glyph != 0 && code <= 0xFFFF) {
      info.LastChar = static_cast<std::uint16_t>(code);
      code = FT_Get_Next_Char(f, code, &glyph);
    }
  }

  info.TrueTypeOutlines = TableLength(FontTableTag("glyf")).has_value();

  if (info.Sfnt) {
    // A name absent from the name table leaves the value FreeType supplied earlier.
    const auto named = [f](FT_UShort id, std::string& field) {
      std::string text = FaceName(f, id);
      if (!text.empty()) field = std::move(text);
    };
    named(TT_NAME_ID_FONT_FAMILY, info.FamilyName);
    named(TT_NAME_ID_FONT_SUBFAMILY, info.StyleName);
    named(TT_NAME_ID_UNIQUE_ID, info.UniqueName);
    named(TT_NAME_ID_FULL_NAME, info.FullName);
    named(TT_NAME_ID_PS_NAME, info.PostScriptName);
  }
  // Comes after the name table is read, so that it falls back on the final family name.
  if (info.FullName.empty()) info.FullName = info.FamilyName;
}

}  // namespace platform
