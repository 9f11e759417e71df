#pragma once
// Saving the rich-text model as RTF: 7-bit bytes, a font and a colour table
// of what the text uses, each paragraph with its formatting and each run of
// characters with its own. Read back, it gives the same model.

#include <string>

#include "platform/richtext/RichText.h"

namespace platform {

std::string WriteRtf(const RichText& aText);

}  // namespace platform
