#include "docengine/core/text/SortedTexts.h"

#include "docengine/core/text/TextCase.h"

namespace quib {

bool TTextLess::operator()(std::u16string_view a, std::u16string_view b) const { return UpperCase(a) < UpperCase(b); }

}  // namespace quib
