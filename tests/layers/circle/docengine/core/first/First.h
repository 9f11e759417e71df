#pragma once
// A room that reaches the third room through the second.

#include "docengine/core/second/Second.h"
