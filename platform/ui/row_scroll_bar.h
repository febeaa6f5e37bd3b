#pragma once

#include <QRect>
#include <QScrollBar>
#include <QSize>
#include <QStyleOptionSlider>

namespace platform::ui {

// A scroll bar that repaints on a change of its range only when that changes
// how it looks: in a long list, rows added at the end leave the handle as it
// was, and repainting it for every page would cost more than the page.
class RowScrollBar : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;

 protected:
  void sliderChange(SliderChange change) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Look {
    QRect handle;
    bool at_start = false;
    bool at_end = false;
    bool operator==(const Look&) const = default;
  };
  // What the look depends on besides the end of the range.
  struct Setting {
    int minimum = 0;
    int value = 0;
    int slider_position = 0;
    int page_step = 0;
    QSize size;
    bool operator==(const Setting&) const = default;
  };

  // Returns where the style draws the handle for `option`.
  QRect Handle(const QStyleOptionSlider& option) const;
  Look CurrentLook() const;
  Setting CurrentSetting() const;
  // Returns the handle the style draws at the start of a range too long to
  // measure: the shortest handle it draws.
  QRect ShortestHandle() const;
  // Returns whether the range just changed leaves the bar as it was painted.
  bool LooksAsPainted() const;

  Look painted_;
  Setting painted_setting_;
  int painted_maximum_ = 0;
  // Whether the bar was painted with its shortest handle at the start.
  bool painted_shortest_at_start_ = false;
};

}  // namespace platform::ui
