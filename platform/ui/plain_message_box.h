#pragma once

#include <string>

#include "platform/ui/fitting_message_box.h"

namespace platform::ui {

// The plain message box: the application title, the 8-bit message, no icon
// and one OK, centred below the text, that Enter and Esc both choose. It opens
// centred on the screen.
class PlainMessageBox : public FittingMessageBox {
  Q_OBJECT

 public:
  PlainMessageBox(const std::string& title, const std::string& message);

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CentreButton();
};

}  // namespace platform::ui
