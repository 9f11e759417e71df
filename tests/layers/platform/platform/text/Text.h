// A platform room that reaches back into a room that needs it.
#pragma once

#include "platform/fonts/Font.h"
