#pragma once

#include <QApplication>

namespace dz {

// The application object: shows the message of any exception that an event
// handler lets through, and carries on with the next event.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace dz
