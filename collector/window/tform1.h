#pragma once

#include <QMainWindow>
#include <memory>
#include <string>

#include "collector/requests/review_requests.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;

namespace Ui {
class TForm1;
}

namespace platform::http {
class HttpClient;
}

namespace platform::ui {
class Application;
class BuyerListView;
class SkinData;
}  // namespace platform::ui

namespace collector::window {

// The main window: the address box, the buyer list with its pop-up menu that
// carries every command, and the status bar. Everything it shows comes from
// the form description; the window only holds the controls and hands each
// menu command to the application's dispatcher.
class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // `rating_service` is the host the collection asks for review pages; the
  // program keeps the default, tests point it at a local server.
  explicit TForm1(platform::ui::Application& application,
                  std::string rating_service = std::string(requests::kRatingService),
                  QWidget* parent = nullptr);
  ~TForm1() override;

  // The components, owned by the window.
  platform::ui::SkinData* SkinData1;
  platform::ui::BuyerListView* ListView1;
  QStatusBar* StatusBar1;
  QGroupBox* GroupBox1;
  QLineEdit* Edit1;
  QMenu* PopupMenu1;
  QAction* N1;
  QAction* N2;
  QAction* N3;
  QAction* N4;
  QAction* N5;
  // The HTTP client of every download; it keeps its connection and its
  // cookies from one run to the next for the life of the window.
  std::unique_ptr<platform::http::HttpClient> IdHTTP1;

  // Shows the maker's contact in a box owned by this window.
  void N4Click(QObject* sender);
  // Collects the buyers of the item whose address Edit1 holds.
  void N1Click(QObject* sender);
  // Exports the buyer list.
  void N3Click(QObject* sender);

 private:
  // Binds a menu item to its handler through the dispatcher.
  void Bind(QAction* item, void (TForm1::*handler)(QObject*));
  // The contact number the form description gives, as 8-bit text.
  std::string ContactNumber() const;
  // The address in Edit1, as 8-bit text.
  std::string Address() const;

  std::unique_ptr<Ui::TForm1> form_;
  platform::ui::Application& application_;
  std::string rating_service_;
};

}  // namespace collector::window
