// An engine file that reaches for Qt and the program.

#include <QtGui/QPainter>
#include <QString>
#include <string>

#include "app/MainWindow.h"
#include "models/Bands.h"
