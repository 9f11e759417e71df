// A platform file that reaches up into the engine and for Qt outside platform/qt.

#include <QString>
#include <string>

#include "docengine/core/errors/QuibError.h"
