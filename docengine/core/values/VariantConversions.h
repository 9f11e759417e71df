#pragma once
// Reading engine variants as integers, Booleans, texts and colours, and
// formatting them with a picture. A reference to a variant (varByRef |
// varVariant) is read through to the variant it refers to.

#include <cstdint>
#include <string>
#include <string_view>

#include "docengine/core/values/ColorEx.h"
#include "docengine/core/values/QuibVariant.h"

namespace quib {

TValueKind VariantKind(const TQuibVariant& value);
// False for an empty, null or error variant.
bool VariantAssigned(const TQuibVariant& value);

// Texts parsed as integers, integers as they are (32 bits), reals truncated
// toward zero; false for other kinds, a text that is no integer, and a real
// or a 64-bit integer beyond the 32-bit range.
bool TryVariantToInt(const TQuibVariant& value, std::int32_t& n);
// Texts parsed as integers (0 when not one); integers of up to 32 bits as
// their low 32 bits; 64-bit integers as they are, reals and dates
// truncated toward zero ("042" with the value beyond the 32-bit range);
// Booleans 1 or 0; other kinds 0.
std::int32_t VariantToInt(const TQuibVariant& value);
// The truth of integers and Booleans; false for other kinds.
bool VariantToBool(const TQuibVariant& value);
// The text of a text; integers of any width and Booleans (1 or 0) in decimal; reals in
// the general form and dates in the "c" form with the locale's separators;
// empty for other kinds.
std::u16string VariantToStr(const TQuibVariant& value);

// An empty format gives VariantToStr. Integers: "A" and "a" letter
// numbering, "I" and "i" Roman numerals (upper and lower case), any other
// format a number picture of every digit, 64-bit ones too. Reals: a number picture. Dates: a date-time
// picture, where "ShortDateFormat", "LongDateFormat", "ShortTimeFormat" and
// "LongTimeFormat" (any case) stand for the locale's. Booleans: a number
// picture of 1 or 0. Other kinds: VariantToStr.
std::u16string FormatVariant(const TQuibVariant& value, std::u16string_view format);

// Integers are the colour itself; an empty text is 0; a text starting with
// a character before "A" is "red,green,blue" (each 0 to 255); any other
// text a colour name without its "cl" ("Navy"). "035" with the text for a
// text that is neither.
TColor VariantToColor(const TQuibVariant& value);

}  // namespace quib
