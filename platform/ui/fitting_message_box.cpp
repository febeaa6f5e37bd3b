#include "platform/ui/fitting_message_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>

namespace platform::ui {
namespace {

// The share of the screen a box may take either way. The rest is left for the
// window manager's frame, which is not known before the box is mapped.
constexpr int kScreenSharePercent = 85;

// The name Qt gives the label that shows a message box's text.
constexpr char kTextLabel[] = "qt_msgbox_label";

QRect Within(QRect frame, const QRect& screen) {
  frame.moveRight(std::min(frame.right(), screen.right()));
  frame.moveBottom(std::min(frame.bottom(), screen.bottom()));
  frame.moveLeft(std::max(frame.left(), screen.left()));
  frame.moveTop(std::max(frame.top(), screen.top()));
  return frame;
}

}  // namespace

FittingMessageBox::FittingMessageBox(Icon icon, const QString& title, const QString& text,
                                     StandardButtons buttons, QWidget* parent)
    : QMessageBox(icon, title, text, buttons, parent) {}

void FittingMessageBox::showEvent(QShowEvent* event) {
  // Qt sizes the box for its text here.
  QMessageBox::showEvent(event);
  FitWithinScreen();
}

void FittingMessageBox::FitWithinScreen() {
  const QRect screen_area = screen()->availableGeometry();
  const QSize room(screen_area.width() * kScreenSharePercent / 100,
                   screen_area.height() * kScreenSharePercent / 100);
  if (width() > room.width() || height() > room.height()) ScrollText(room);
  const QRect frame = frameGeometry();
  const QRect inside = Within(frame, screen_area);
  if (inside != frame) move(pos() + (inside.topLeft() - frame.topLeft()));
}

void FittingMessageBox::ScrollText(QSize room) {
  auto* label = findChild<QLabel*>(kTextLabel);
  auto* grid = qobject_cast<QGridLayout*>(layout());
  if (label == nullptr || grid == nullptr) return;
  const int index = grid->indexOf(label);
  if (index < 0) return;  // already scrolling
  // The height the whole text needs at the width the screen allows.
  const int width = std::min(this->width(), room.width());
  label->setWordWrap(true);
  const int needed = grid->hasHeightForWidth() ? grid->totalHeightForWidth(width) : height();

  int row = 0, column = 0, row_span = 0, column_span = 0;
  grid->getItemPosition(index, &row, &column, &row_span, &column_span);
  grid->removeWidget(label);

  auto* area = new QScrollArea(this);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setWidgetResizable(true);
  area->setWidget(label);
  area->viewport()->setAutoFillBackground(false);
  label->setAutoFillBackground(false);
  grid->addWidget(area, row, column, row_span, column_span);
  setFixedSize(width, std::min(needed, room.height()));
}

}  // namespace platform::ui
