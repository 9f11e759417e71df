#pragma once
// The media files the engine embeds and plays: the extensions of each media
// group with the MIME subtype each one stands for. Media clips take their
// driver and MIME type from these tables; attachments leave files of these
// kinds, compressed already, uncompressed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quib {

// Stored by the media clip drivers' numbers, video asked first.
enum class TMediaGroup : std::uint8_t { mgImage, mgAudio, mgVideo };

// Whether the file's extension (letter case ignored) is one of the group's.
bool IsMediaFile(TMediaGroup aGroup, std::u16string_view aFileName);
// The first group whose table holds the file's extension, video before
// audio before image; none for any other file.
std::optional<TMediaGroup> MediaGroupOf(std::u16string_view aFileName);
// The group's name, "/" and the subtype of the file's extension, or the
// group's default subtype for an extension not in its table: "video/divx",
// "audio/basic", "image/bmp".
std::string MediaMimeType(TMediaGroup aGroup, std::u16string_view aFileName);

}  // namespace quib
