#pragma once
// The middle room of the circle.

#include "docengine/core/third/Third.h"
