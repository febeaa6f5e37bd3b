#pragma once

#include <QMessageBox>
#include <string>

namespace ui {

// The plain message box: the application title, the 8-bit message, no icon
// and one OK that Enter and Esc both choose. It opens centred on the screen.
class PlainMessageBox : public QMessageBox {
  Q_OBJECT

 public:
  PlainMessageBox(const std::string& title, const std::string& message);

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace ui
