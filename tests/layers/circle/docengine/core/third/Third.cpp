// A source file of the lowest room that includes the highest, closing the circle.

#include "docengine/core/first/First.h"
#include "docengine/core/third/Third.h"
