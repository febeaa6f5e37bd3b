#pragma once

// An answerer for message boxes, for any program that shows them with a
// QApplication running: it polls on a timer, so it acts inside the modal loop
// of the box it answers, as a user would.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <vector>

namespace tests::ui {

// How long a helper waits for a box or menu before a test gives up.
inline constexpr int kWaitMilliseconds = 5000;
inline constexpr int kPollMilliseconds = 5;

// What one message box showed when it was answered.
struct SeenBox {
  QString title;
  QString text;
  Qt::TextFormat text_format = Qt::AutoText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int button_count = 0;
  bool ok_is_default = false;
  bool ok_is_escape = false;
  Qt::WindowModality modality = Qt::NonModal;
  QWidget* parent = nullptr;
  QRect frame;
  bool answered = false;  // false when the box closed by itself
};

// How the answerer closes a box. kWhenLate leaves the box to close by itself
// and closes it only once it has stayed open kWaitMilliseconds, so that a box
// that should have closed by itself fails the test instead of hanging it.
enum class Answer { kClickOk, kEnter, kEscape, kWhenLate };

// Answers every message box that becomes the active modal widget while the
// answerer lives: records what it shows, then closes it the chosen way. A box
// that closes by itself before the answerer got to it is recorded as it hides.
class BoxAnswerer : public QObject {
 public:
  explicit BoxAnswerer(Answer answer = Answer::kClickOk) : answer_(answer) {
    connect(&timer_, &QTimer::timeout, this, &BoxAnswerer::Poll);
    timer_.start(kPollMilliseconds);
    QApplication::instance()->installEventFilter(this);
  }

  const std::vector<SeenBox>& boxes() const { return boxes_; }
  void set_answer(Answer answer) { answer_ = answer; }

  // Handles events until `count` boxes have been seen; false on timeout.
  bool WaitFor(std::size_t count, int milliseconds = kWaitMilliseconds) {
    return QTest::qWaitFor([&] { return boxes_.size() >= count; }, milliseconds);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide) {
      auto* box = qobject_cast<QMessageBox*>(watched);
      if (box != nullptr && box != seen_) Record(box);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || box == answered_ || !box->isVisible()) return;
    if (box != seen_) {
      Record(box);
      open_since_.start();
    }
    if (answer_ == Answer::kWhenLate && open_since_.elapsed() < kWaitMilliseconds) return;
    answered_ = box;
    boxes_[seen_index_].answered = true;
    switch (answer_) {
      case Answer::kClickOk:
      case Answer::kWhenLate:
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
        break;
      case Answer::kEnter:
        QTest::keyClick(box, Qt::Key_Return);
        break;
      case Answer::kEscape:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
    }
  }

  void Record(QMessageBox* box) {
    seen_ = box;
    seen_index_ = boxes_.size();
    SeenBox seen;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.text_format = box->textFormat();
    seen.icon = box->icon();
    seen.button_count = static_cast<int>(box->buttons().size());
    seen.ok_is_default = box->defaultButton() == box->button(QMessageBox::Ok);
    seen.ok_is_escape = box->escapeButton() == box->button(QMessageBox::Ok);
    seen.modality = box->windowModality();
    seen.parent = box->parentWidget();
    seen.frame = box->frameGeometry();
    boxes_.push_back(seen);
  }

  QTimer timer_;
  Answer answer_;
  QPointer<QMessageBox> seen_;  // the box recorded last, at boxes_[seen_index_]
  std::size_t seen_index_ = 0;
  QPointer<QMessageBox> answered_;
  QElapsedTimer open_since_;
  std::vector<SeenBox> boxes_;
};

}  // namespace tests::ui
