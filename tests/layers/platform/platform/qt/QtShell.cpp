// The platform's Qt room may use Qt.

#include <QWidget>
