// The same collection as the user makes it: "开始" on the real main window,
// shown offscreen, with the buyer list, its repaints at every pending-message
// step and the count box, against the same fake marketplace; and the window's
// own share of the pages, without the marketplace, in a list that has been
// long before and in the first run of a new window.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <cstdint>
#include <memory>
#include <string>

#include "bench/qt/offscreen_application.h"
#include "bench/run/run_item.h"
#include "collector/window/tform1.h"
#include "platform/codepage/codepage.h"
#include "platform/ui/application.h"
#include "platform/ui/buyer_list_view.h"

namespace {

// Chooses OK in every message box as soon as it is shown, as a quick user
// would, so the count box ends the run without a wait.
class BoxCloser : public QObject {
 public:
  BoxCloser() { bench_qt::OffscreenApplication().installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* box = qobject_cast<QMessageBox*>(watched)) {
        QMetaObject::invokeMethod(box->button(QMessageBox::Ok), &QAbstractButton::click,
                                  Qt::QueuedConnection);
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

void BM_CollectBuyersThroughTheWindow(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  bench_qt::OffscreenApplication();
  platform::codepage::SetCodePage(platform::codepage::kDefaultCodePage);
  tests::support::FakeMarketplace& marketplace = run_bench::Marketplace(pages);
  platform::ui::Application application("Vormelis V2.0");
  collector::window::TForm1 form(application, marketplace.Host());
  application.SetMainWindow(&form);
  form.show();
  form.Edit1->setText(QString::fromStdString(marketplace.ItemAddress(run_bench::kItemId)));
  application.ProcessMessages();
  BoxCloser closer;
  for (auto _ : state) {
    // Each run starts on an empty list, as in a program just started: the
    // previous iteration's rows are removed outside the timing.
    state.PauseTiming();
    form.ListView1->Items().Clear();
    application.ProcessMessages();
    state.ResumeTiming();
    form.N1->trigger();
    if (form.ListView1->Items().Count() !=
        static_cast<std::size_t>(pages * run_bench::kCommentsPerPage)) {
      state.SkipWithError("the run collected the wrong number of rows");
    }
    marketplace.ForgetRequests();
  }
  run_bench::ReportRun(state, pages);
  run_bench::ReportPeakMemory(state);
}
BENCHMARK(BM_CollectBuyersThroughTheWindow)->Apply(run_bench::BothRuns);

// Appends one page of rows to the list, as the run does after reading it.
void AppendPage(platform::ports::BuyerList& list, std::int64_t& user) {
  list.BeginAppending();
  for (int comment = 0; comment < run_bench::kCommentsPerPage; ++comment) {
    const std::size_t row = list.Append();
    list.SetCaption(row, std::to_string(++user));
    list.AddSubItem(row, "\xC2\xF2\xBC\xD2nick");
    list.AddSubItem(row, "3");
  }
  list.EndAppending();
}

// What the window adds to each page of a run, without the downloads and the
// reading: a page's rows appended to the list on the real main window, then
// the pending-message step. One iteration is one page; the list grows as in
// a second run of kLongRun pages, the first having sized its storage.
void BM_OnePageOnTheWindow(benchmark::State& state) {
  bench_qt::OffscreenApplication();
  platform::codepage::SetCodePage(platform::codepage::kDefaultCodePage);
  platform::ui::Application application("Vormelis V2.0");
  collector::window::TForm1 form(application, "127.0.0.1");
  application.SetMainWindow(&form);
  form.show();
  platform::ports::BuyerList& list = form.ListView1->Items();
  std::int64_t user = 1000000000;
  for (int page = 0; page < run_bench::kLongRun; ++page) AppendPage(list, user);
  list.Clear();
  application.ProcessMessages();
  for (auto _ : state) {
    AppendPage(list, user);
    application.ProcessMessages();
  }
  state.counters["rows"] = static_cast<double>(list.Count());
}
BENCHMARK(BM_OnePageOnTheWindow)->Iterations(run_bench::kLongRun)->Unit(benchmark::kMicrosecond);

// The same pages as the first run of a window just made, as a program just
// started makes it: the list's storage and the memory for its rows are taken
// as the list grows. One iteration is a whole run of kLongRun pages; the
// window is made and destroyed outside the timing.
void BM_FirstRunOnTheWindow(benchmark::State& state) {
  bench_qt::OffscreenApplication();
  platform::codepage::SetCodePage(platform::codepage::kDefaultCodePage);
  platform::ui::Application application("Vormelis V2.0");
  std::int64_t user = 1000000000;
  for (auto _ : state) {
    state.PauseTiming();
    auto form = std::make_unique<collector::window::TForm1>(application, "127.0.0.1");
    application.SetMainWindow(form.get());
    form->show();
    application.ProcessMessages();
    platform::ports::BuyerList& list = form->ListView1->Items();
    state.ResumeTiming();
    for (int page = 0; page < run_bench::kLongRun; ++page) {
      AppendPage(list, user);
      application.ProcessMessages();
    }
    state.PauseTiming();
    application.SetMainWindow(nullptr);
    form.reset();
    state.ResumeTiming();
  }
  state.counters["pages"] = run_bench::kLongRun;
}
BENCHMARK(BM_FirstRunOnTheWindow)->Unit(benchmark::kMillisecond);

}  // namespace
