// A row whose nickname has 25 million characters, appended to the buyer list
// on screen (offscreen), painted, then selected and painted again:
// what a reply with one absurdly long value costs the window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QItemSelectionModel>

#include "bench/qt/offscreen_application.h"
#include "platform/codepage/codepage.h"
#include "platform/ui/buyer_list_model.h"
#include "platform/ui/buyer_list_view.h"

namespace {

constexpr std::size_t kLongValue = 25'000'000;

// Has the view lay out and paint what is due.
void Paint(QWidget& view) {
  QApplication::processEvents();
  view.repaint();
}

void BM_AppendShowAndSelectALongValue(benchmark::State& state) {
  bench_qt::OffscreenApplication();
  platform::codepage::SetCodePage(platform::codepage::kDefaultCodePage);
  // Chinese characters: every one goes through the code page.
  std::string nick;
  nick.reserve(kLongValue * 2);
  for (std::size_t i = 0; i < kLongValue; ++i) nick += "\xC2\xF2";
  platform::ui::BuyerListView view;
  view.SetColumnWidths({"80", "120", "100"});
  view.SetColumnTitles({"id", "nick", "rank"});
  view.setGeometry(0, 0, 313, 321);
  view.show();
  for (auto _ : state) {
    state.PauseTiming();
    view.Items().Clear();
    Paint(view);
    std::string copy = nick;
    state.ResumeTiming();
    platform::ports::BuyerList& list = view.Items();
    const std::size_t row = list.Append();
    list.SetCaption(row, "1001");
    list.AddSubItem(row, std::move(copy));
    list.AddSubItem(row, "5");
    Paint(view);
    view.selectionModel()->select(view.model()->index(static_cast<int>(row), 0),
                                  QItemSelectionModel::ClearAndSelect);
    Paint(view);
  }
}
BENCHMARK(BM_AppendShowAndSelectALongValue)->Unit(benchmark::kMillisecond);

}  // namespace
