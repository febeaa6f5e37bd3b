#pragma once

#include <QMessageBox>

namespace platform::ui {

// A message box that stays within its screen: a text too long for the box
// Qt lays out (one long line of a server's reply, say) is wrapped and scrolls
// inside the box instead of running past the screen's edge. Every box of the
// program is one of these.
class FittingMessageBox : public QMessageBox {
  Q_OBJECT

 public:
  FittingMessageBox(Icon icon, const QString& title, const QString& text,
                    StandardButtons buttons = NoButton, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Shrinks the box to the room the screen leaves, with the text scrolling,
  // when it does not fit, and moves it wholly onto the screen.
  void FitWithinScreen();
  void ScrollText(QSize room);
};

}  // namespace platform::ui
