// Fonts, over the text encodings.
#include "platform/fonts/Font.h"
#include "platform/text/Text.h"
