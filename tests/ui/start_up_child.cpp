// The start-up routine in a process of its own, for start_up_test.cpp:
//   start_up_child SCENARIO [ARGUMENT...]
// runs app::Main with the program's path and the arguments, then ends with
// the exit code it returned. Before it, SCENARIO attaches to the application
// object as soon as it exists:
//   answer   answers every message box and prints each as
//            "box<TAB>title<TAB>icon<TAB>text" (line ends in the text as \n)
//   inspect  prints the shown main window as "window<TAB>title<TAB>x,y<TAB>
//            direction" and closes it, which ends the program
//   none     nothing

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "tests/ui/box_answerer.h"

namespace {

tests::ui::BoxAnswerer* answerer = nullptr;

std::string Escaped(const QString& text) {
  std::string line = text.toUtf8().toStdString();
  std::string escaped;
  for (char c : line) escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
  return escaped;
}

void AnswerBoxes() { answerer = new tests::ui::BoxAnswerer; }

void InspectMainWindow() {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, [timer] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* window = qobject_cast<QMainWindow*>(widget);
      if (window == nullptr || !window->isVisible()) continue;
      timer->stop();
      std::printf("window\t%s\t%d,%d\t%s\n", Escaped(window->windowTitle()).c_str(),
                  window->pos().x(), window->pos().y(),
                  window->layoutDirection() == Qt::RightToLeft ? "right-to-left" : "left-to-right");
      window->close();
      return;
    }
  });
  timer->start(tests::ui::kPollMilliseconds);
}

void PrintBoxes() {
  if (answerer == nullptr) return;
  for (const tests::ui::SeenBox& box : answerer->boxes()) {
    std::printf("box\t%s\t%d\t%s\n", Escaped(box.title).c_str(), static_cast<int>(box.icon),
                Escaped(box.text).c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string scenario = argv[1];
  if (scenario == "answer") qAddPreRoutine(AnswerBoxes);
  if (scenario == "inspect") qAddPreRoutine(InspectMainWindow);
  std::vector<char*> args = {argv[0]};
  for (int i = 2; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  const int exit_code = app::Main(static_cast<int>(args.size()) - 1, args.data());
  PrintBoxes();
  std::fflush(stdout);
  // The exit code is app::Main's own; what Qt leaves at exit is not this
  // test's concern.
  std::_Exit(exit_code);
}
