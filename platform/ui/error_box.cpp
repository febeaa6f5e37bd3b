#include "platform/ui/error_box.h"

#include "platform/codepage/codepage.h"
#include "platform/ui/fitting_message_box.h"

namespace platform::ui {

std::string ErrorBoxText(std::string message) {
  if (message.empty()) return message;
  const std::size_t last = message.size() - 1;
  const bool double_byte = codepage::KindOfByte(message, last) == codepage::ByteKind::kSecond;
  if (double_byte || static_cast<unsigned char>(message[last]) > '.') message += '.';
  return message;
}

void ShowErrorBox(const std::string& title, const std::string& message) {
  FittingMessageBox box(QMessageBox::Critical, QString::fromStdU16String(codepage::Widen(title)),
                        QString::fromStdU16String(codepage::Widen(ErrorBoxText(message))),
                        QMessageBox::Ok);
  // Messages come from the network too: they are shown as they stand, never
  // read as markup.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace platform::ui
