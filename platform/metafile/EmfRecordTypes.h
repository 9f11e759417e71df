#pragma once
// The record types of an enhanced metafile and the constants its records
// carry (stock objects, map modes, background modes, clip modes, raster
// codes), each family in one table.

#include <cstdint>
#include <string_view>

namespace platform {

// Record type numbers are fixed by the file format; the table gives each
// its number and name once, and the enum and the name lookup follow.
#define DZ_EMF_RECORD_TYPES(X)     \
  X(Header, 1)                     \
  X(PolyBezier, 2)                 \
  X(Polygon, 3)                    \
  X(Polyline, 4)                   \
  X(PolyBezierTo, 5)               \
  X(PolylineTo, 6)                 \
  X(PolyPolyline, 7)               \
  X(PolyPolygon, 8)                \
  X(SetWindowExtEx, 9)             \
  X(SetWindowOrgEx, 10)            \
  X(SetViewportExtEx, 11)          \
  X(SetViewportOrgEx, 12)          \
  X(SetBrushOrgEx, 13)             \
  X(Eof, 14)                       \
  X(SetPixelV, 15)                 \
  X(SetMapperFlags, 16)            \
  X(SetMapMode, 17)                \
  X(SetBkMode, 18)                 \
  X(SetPolyFillMode, 19)           \
  X(SetRop2, 20)                   \
  X(SetStretchBltMode, 21)         \
  X(SetTextAlign, 22)              \
  X(SetColorAdjustment, 23)        \
  X(SetTextColor, 24)              \
  X(SetBkColor, 25)                \
  X(OffsetClipRgn, 26)             \
  X(MoveToEx, 27)                  \
  X(SetMetaRgn, 28)                \
  X(ExcludeClipRect, 29)           \
  X(IntersectClipRect, 30)         \
  X(ScaleViewportExtEx, 31)        \
  X(ScaleWindowExtEx, 32)          \
  X(SaveDC, 33)                    \
  X(RestoreDC, 34)                 \
  X(SetWorldTransform, 35)         \
  X(ModifyWorldTransform, 36)      \
  X(SelectObject, 37)              \
  X(CreatePen, 38)                 \
  X(CreateBrushIndirect, 39)       \
  X(DeleteObject, 40)              \
  X(AngleArc, 41)                  \
  X(Ellipse, 42)                   \
  X(Rectangle, 43)                 \
  X(RoundRect, 44)                 \
  X(Arc, 45)                       \
  X(Chord, 46)                     \
  X(Pie, 47)                       \
  X(SelectPalette, 48)             \
  X(CreatePalette, 49)             \
  X(SetPaletteEntries, 50)         \
  X(ResizePalette, 51)             \
  X(RealizePalette, 52)            \
  X(ExtFloodFill, 53)              \
  X(LineTo, 54)                    \
  X(ArcTo, 55)                     \
  X(PolyDraw, 56)                  \
  X(SetArcDirection, 57)           \
  X(SetMiterLimit, 58)             \
  X(BeginPath, 59)                 \
  X(EndPath, 60)                   \
  X(CloseFigure, 61)               \
  X(FillPath, 62)                  \
  X(StrokeAndFillPath, 63)         \
  X(StrokePath, 64)                \
  X(FlattenPath, 65)               \
  X(WidenPath, 66)                 \
  X(SelectClipPath, 67)            \
  X(AbortPath, 68)                 \
  X(GdiComment, 70)                \
  X(FillRgn, 71)                   \
  X(FrameRgn, 72)                  \
  X(InvertRgn, 73)                 \
  X(PaintRgn, 74)                  \
  X(ExtSelectClipRgn, 75)          \
  X(BitBlt, 76)                    \
  X(StretchBlt, 77)                \
  X(MaskBlt, 78)                   \
  X(PlgBlt, 79)                    \
  X(SetDIBitsToDevice, 80)         \
  X(StretchDIBits, 81)             \
  X(ExtCreateFontIndirectW, 82)    \
  X(ExtTextOutA, 83)               \
  X(ExtTextOutW, 84)               \
  X(PolyBezier16, 85)              \
  X(Polygon16, 86)                 \
  X(Polyline16, 87)                \
  X(PolyBezierTo16, 88)            \
  X(PolylineTo16, 89)              \
  X(PolyPolyline16, 90)            \
  X(PolyPolygon16, 91)             \
  X(PolyDraw16, 92)                \
  X(CreateMonoBrush, 93)           \
  X(CreateDIBPatternBrushPt, 94)   \
  X(ExtCreatePen, 95)              \
  X(PolyTextOutA, 96)              \
  X(PolyTextOutW, 97)              \
  X(SetIcmMode, 98)                \
  X(CreateColorSpace, 99)          \
  X(SetColorSpace, 100)            \
  X(DeleteColorSpace, 101)         \
  X(SetLayout, 115)                \
  X(AlphaBlend, 114)               \
  X(TransparentBlt, 116)           \
  X(GradientFill, 118)

enum class TEmfRecordType : std::uint32_t {
#define DZ_EMF_ENUM(name, number) name = number,
  DZ_EMF_RECORD_TYPES(DZ_EMF_ENUM)
#undef DZ_EMF_ENUM
};

// The name of a record type ("Polygon16"); empty for a number the table
// does not hold.
std::string_view EmfRecordTypeName(std::uint32_t type);

// A handle index with this bit names a stock object (the bit cleared gives
// its number).
inline constexpr std::uint32_t EmfStockObjectBit = 0x80000000u;

enum class TEmfStockObject : std::uint32_t {
  WhiteBrush = 0, LtGrayBrush = 1, GrayBrush = 2, DkGrayBrush = 3, BlackBrush = 4, NullBrush = 5,
  WhitePen = 6, BlackPen = 7, NullPen = 8,
  OemFixedFont = 10, AnsiFixedFont = 11, AnsiVarFont = 12, SystemFont = 13, DeviceDefaultFont = 14,
  DefaultPalette = 15, SystemFixedFont = 16, DefaultGuiFont = 17, DcBrush = 18, DcPen = 19,
};

enum class TEmfMapMode : std::uint32_t {
  Text = 1, LoMetric = 2, HiMetric = 3, LoEnglish = 4, HiEnglish = 5, Twips = 6, Isotropic = 7, Anisotropic = 8,
};

enum class TEmfBkMode : std::uint32_t { Transparent = 1, Opaque = 2 };
enum class TEmfPolyFillMode : std::uint32_t { Alternate = 1, Winding = 2 };

// Combination of a new clip with the current one.
enum class TEmfRegionMode : std::uint32_t { And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };

// ModifyWorldTransform's modes.
enum class TEmfTransformMode : std::uint32_t { Identity = 1, LeftMultiply = 2, RightMultiply = 3, Set = 4 };

// Pen styles (the low nibble), end caps and joins, and the pen type bit.
inline constexpr std::uint32_t EmfPenStyleMask = 0x0F;
enum class TEmfPenStyle : std::uint32_t {
  Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5, InsideFrame = 6, UserStyle = 7, Alternate = 8,
};
inline constexpr std::uint32_t EmfPenEndCapMask = 0x0F00;
inline constexpr std::uint32_t EmfPenEndCapRound = 0x0000;
inline constexpr std::uint32_t EmfPenEndCapSquare = 0x0100;
inline constexpr std::uint32_t EmfPenEndCapFlat = 0x0200;
inline constexpr std::uint32_t EmfPenJoinMask = 0xF000;
inline constexpr std::uint32_t EmfPenJoinRound = 0x0000;
inline constexpr std::uint32_t EmfPenJoinBevel = 0x1000;
inline constexpr std::uint32_t EmfPenJoinMiter = 0x2000;
inline constexpr std::uint32_t EmfPenGeometric = 0x00010000;

enum class TEmfBrushStyle : std::uint32_t { Solid = 0, Null = 1, Hatched = 2, Pattern = 3, DibPattern = 5, DibPatternPt = 6 };
enum class TEmfHatchStyle : std::uint32_t { Horizontal = 0, Vertical = 1, FDiagonal = 2, BDiagonal = 3, Cross = 4, DiagCross = 5 };

// Text alignment flags (SetTextAlign): the vertical choice is top (0),
// bottom or baseline; the horizontal left (0), right or centre.
inline constexpr std::uint32_t EmfTaUpdateCp = 1;
inline constexpr std::uint32_t EmfTaRight = 2;
inline constexpr std::uint32_t EmfTaCenter = 6;
inline constexpr std::uint32_t EmfTaBottom = 8;
inline constexpr std::uint32_t EmfTaBaseline = 24;
inline constexpr std::uint32_t EmfTaHorizontalMask = 6;
inline constexpr std::uint32_t EmfTaVerticalMask = 24;

// ExtTextOut options.
inline constexpr std::uint32_t EmfEtoOpaque = 0x02;
inline constexpr std::uint32_t EmfEtoClipped = 0x04;
inline constexpr std::uint32_t EmfEtoGlyphIndex = 0x10;
inline constexpr std::uint32_t EmfEtoPdy = 0x2000;

// Raster operations of the bitmap records that the players know.
inline constexpr std::uint32_t EmfRopSrcCopy = 0x00CC0020;
inline constexpr std::uint32_t EmfRopPatCopy = 0x00F00021;
inline constexpr std::uint32_t EmfRopBlackness = 0x00000042;
inline constexpr std::uint32_t EmfRopWhiteness = 0x00FF0062;

// Colour usage of a device-independent bitmap.
inline constexpr std::uint32_t EmfDibRgbColors = 0;
inline constexpr std::uint32_t EmfDibPalColors = 1;

// SetROP2's binary raster codes, 1 (black) to 16 (white); R2_COPYPEN is 13.
inline constexpr std::uint32_t EmfR2Black = 1;
inline constexpr std::uint32_t EmfR2CopyPen = 13;
inline constexpr std::uint32_t EmfR2White = 16;

// The signature of the header record: " EMF".
inline constexpr std::uint32_t EmfSignature = 0x464D4520;

}  // namespace platform
