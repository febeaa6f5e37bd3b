#include "ui/plain_message_box.h"

#include <QScreen>

#include "codepage/codepage.h"

namespace ui {

PlainMessageBox::PlainMessageBox(const std::string& title, const std::string& message)
    : QMessageBox(QMessageBox::NoIcon, QString::fromStdU16String(codepage::Widen(title)),
                  QString::fromStdU16String(codepage::Widen(message)), QMessageBox::Ok) {
  setTextFormat(Qt::PlainText);
  setDefaultButton(QMessageBox::Ok);
  setEscapeButton(QMessageBox::Ok);
}

void PlainMessageBox::showEvent(QShowEvent* event) {
  QMessageBox::showEvent(event);
  // Centred on the screen, not on whichever window happens to be active.
  QRect frame = frameGeometry();
  frame.moveCenter(screen()->availableGeometry().center());
  move(frame.topLeft());
}

}  // namespace ui
