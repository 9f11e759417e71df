// The results of a calculation handed to the displays of the main window.

#include <QChartView>

#include "app/MainWindow.h"

namespace dz {

void TForm1::ShowResults() {
  Chart1->show();
  Chart2->show();
}

}  // namespace dz
