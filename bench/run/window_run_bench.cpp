// The same collection as the user makes it: "开始" on the real main window,
// shown offscreen, with the buyer list, its repaints at every pending-message
// step and the count box, against the same fake marketplace, alone and paired
// with libcurl's downloads; and the window's own share of the pages, without
// the marketplace, in a list that has been long before and in the first run
// of a new window.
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
#include "bench/run/paired_with_curl.h"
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

// The main window as the user has it before choosing "开始": shown, the item's
// address typed in, every message box closed as soon as it shows.
class WindowOverMarketplace {
 public:
  explicit WindowOverMarketplace(int pages) : pages_(pages) {
    application_.SetMainWindow(&form_);
    form_.show();
    form_.Edit1->setText(QString::fromStdString(marketplace_.ItemAddress(run_bench::kItemId)));
    application_.ProcessMessages();
  }

  // Empties the list and lets the window settle, as in a program just started;
  // the marketplace forgets the requests it has logged.
  void StartEmpty() {
    form_.ListView1->Items().Clear();
    application_.ProcessMessages();
    marketplace_.ForgetRequests();
  }

  // Chooses "开始"; returns whether every row came.
  bool Collect() {
    form_.N1->trigger();
    return form_.ListView1->Items().Count() ==
           static_cast<std::size_t>(pages_ * run_bench::kCommentsPerPage);
  }

 private:
  // Made before the window: the application and the code page it needs.
  static tests::support::FakeMarketplace& Prepared(int pages) {
    bench_qt::OffscreenApplication();
    platform::codepage::SetCodePage(platform::codepage::kDefaultCodePage);
    return run_bench::Marketplace(pages);
  }

  int pages_;
  tests::support::FakeMarketplace& marketplace_ = Prepared(pages_);
  platform::ui::Application application_{"Vormelis V2.0"};
  collector::window::TForm1 form_{application_, marketplace_.Host()};
  BoxCloser closer_;
};

void BM_CollectBuyersThroughTheWindow(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  WindowOverMarketplace window(pages);
  for (auto _ : state) {
    // Each run starts on an empty list: the previous iteration's rows are
    // removed outside the timing.
    state.PauseTiming();
    window.StartEmpty();
    state.ResumeTiming();
    if (!window.Collect()) state.SkipWithError("the run collected the wrong number of rows");
  }
  run_bench::ReportRun(state, pages);
  run_bench::ReportPeakMemory(state);
}
BENCHMARK(BM_CollectBuyersThroughTheWindow)->Apply(run_bench::BothRuns);

// The run on the window beside libcurl's downloads, in turns (see
// PairWithCurl).
void BM_WindowRunBesideCurl(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  WindowOverMarketplace window(pages);
  run_bench::PairWithCurl(
      state, pages, [&window] { window.StartEmpty(); }, [&window] { return window.Collect(); });
}
BENCHMARK(BM_WindowRunBesideCurl)->Apply(run_bench::BothRuns)->UseManualTime();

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
