// The same collection as the user makes it: "开始" on the real main window,
// shown offscreen, with the buyer list, its repaints at every pending-message
// step and the count box, against the same fake marketplace.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>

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
BENCHMARK(BM_CollectBuyersThroughTheWindow)
    ->Arg(run_bench::kShortRun)
    ->Arg(run_bench::kLongRun)
    ->Unit(benchmark::kMillisecond);

}  // namespace
