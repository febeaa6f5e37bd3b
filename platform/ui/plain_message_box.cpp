#include "platform/ui/plain_message_box.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QPushButton>
#include <QScreen>

#include "platform/codepage/codepage.h"

namespace platform::ui {
namespace {

// The button's caption is the class library's own, not the system's, so it
// stays "OK" whatever language Qt's own texts are in.
constexpr char kOk[] = "OK";

}  // namespace

PlainMessageBox::PlainMessageBox(const std::string& title, const std::string& message)
    : FittingMessageBox(QMessageBox::NoIcon, QString::fromStdU16String(codepage::Widen(title)),
                        QString::fromStdU16String(codepage::Widen(message)), QMessageBox::Ok) {
  setTextFormat(Qt::PlainText);
  setDefaultButton(QMessageBox::Ok);
  setEscapeButton(QMessageBox::Ok);
  button(QMessageBox::Ok)->setText(kOk);
  CentreButton();
}

void PlainMessageBox::changeEvent(QEvent* event) {
  FittingMessageBox::changeEvent(event);
  // A change of style puts the buttons back where the style wants them.
  if (event->type() == QEvent::StyleChange) CentreButton();
}

void PlainMessageBox::showEvent(QShowEvent* event) {
  FittingMessageBox::showEvent(event);
  // Centred on the screen, not on whichever window happens to be active.
  QRect frame = frameGeometry();
  frame.moveCenter(screen()->availableGeometry().center());
  move(frame.topLeft());
}

void PlainMessageBox::CentreButton() {
  if (auto* buttons = findChild<QDialogButtonBox*>()) buttons->setCenterButtons(true);
}

}  // namespace platform::ui
