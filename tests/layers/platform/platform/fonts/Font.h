// Fonts, over the text encodings.
#pragma once
