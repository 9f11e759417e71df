#include "app/SaveQuestion.h"

#include <QMessageBox>

#include "app/AppGlobals.h"

namespace dz {

TSaveAnswer AskSaveChanges(QWidget* parent) {
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(kApplicationTitle),
                  QStringLiteral("Do you want to save the changes"),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes: return TSaveAnswer::Yes;
    case QMessageBox::No: return TSaveAnswer::No;
    default: return TSaveAnswer::Cancel;
  }
}

bool MayCloseAfterSaveQuestion(bool changedSinceSave, const std::function<TSaveAnswer()>& ask,
                               const std::function<bool()>& save) {
  if (!changedSinceSave) return true;
  switch (ask()) {
    case TSaveAnswer::Yes: return save();
    case TSaveAnswer::No: return true;
    case TSaveAnswer::Cancel: return false;
  }
  return false;
}

}  // namespace dz
