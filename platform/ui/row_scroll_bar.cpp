#include "platform/ui/row_scroll_bar.h"

#include <QStyle>
#include <climits>

namespace platform::ui {

void RowScrollBar::sliderChange(SliderChange change) {
  if (change == SliderRangeChange && LooksAsPainted()) return;
  QScrollBar::sliderChange(change);
}

void RowScrollBar::paintEvent(QPaintEvent* event) {
  painted_ = CurrentLook();
  painted_setting_ = CurrentSetting();
  painted_maximum_ = maximum();
  painted_shortest_at_start_ =
      painted_.at_start && !painted_.at_end && painted_.handle == ShortestHandle();
  QScrollBar::paintEvent(event);
}

QRect RowScrollBar::Handle(const QStyleOptionSlider& option) const {
  return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

RowScrollBar::Look RowScrollBar::CurrentLook() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return {Handle(option), value() == minimum(), value() == maximum()};
}

RowScrollBar::Setting RowScrollBar::CurrentSetting() const {
  return {minimum(), value(), sliderPosition(), pageStep(), size()};
}

QRect RowScrollBar::ShortestHandle() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  option.minimum = 0;
  option.maximum = INT_MAX;
  option.sliderPosition = 0;
  option.sliderValue = 0;
  return Handle(option);
}

bool RowScrollBar::LooksAsPainted() const {
  // The handle gets shorter as the range grows, down to the shortest one;
  // at the start of the bar it stays there. So while nothing else changes,
  // a bar painted with its shortest handle at the start looks the same
  // however far the end of the range moves out, and asking the style (a
  // good part of the cost of a page) can be skipped.
  if (painted_shortest_at_start_ && maximum() >= painted_maximum_ &&
      CurrentSetting() == painted_setting_) {
    return true;
  }
  return CurrentLook() == painted_;
}

}  // namespace platform::ui
