#pragma once
// The codec library's encoders of PDF image streams: LZW with early change,
// CCITT Group 4, JPEG 2000 and zlib, each giving the whole encoded stream.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quib::companions {

// The bytes as an LZW stream of 9- to 12-bit codes, first code a clear
// table, last an end of data, widths growing one code early
// (/EarlyChange 1, as in TIFF).
std::vector<std::uint8_t> EncodeLzw(std::span<const std::uint8_t> data);

// The bitmap (the bytes of a BMP file) as CCITT Group 4 data ended by an
// end of facsimile block, one strip of the whole bitmap. Pixels darker than
// middle grey are black. The light pixels are the ones coded as set bits
// (the fax's "black"), so that a reader told that set bits are black
// (/BlackIs1 true) gives 1 for light and 0 for dark: the samples of a grey
// image of one bit. nullopt for bytes that are no bitmap, or when the
// encoder fails.
std::optional<std::vector<std::uint8_t>> EncodeCcittG4(std::span<const std::uint8_t> bmpFile);

// The bitmap (the bytes of a BMP file) as a JPEG 2000 (JP2) file of three
// 8-bit components (red, green, blue; an alpha channel is left out).
// parameter: the compression ratio, 0 or 1 for lossless. nullopt for bytes
// that are no bitmap, a parameter outside 0..1000, or when the encoder fails.
std::optional<std::vector<std::uint8_t>> EncodeJpeg2000(std::span<const std::uint8_t> bmpFile,
                                                        std::int32_t parameter);

// The bytes as a zlib stream at the default level; nullopt when zlib fails
// (a block beyond its sizes).
std::optional<std::vector<std::uint8_t>> EncodeZlib(std::span<const std::uint8_t> data);

}  // namespace quib::companions
