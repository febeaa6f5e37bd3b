/*
 * Sets up the main window from the form description and reads its extra settings (start position,
 * contact number, skin) from dynamic properties. One HTTP client is kept for the window's whole
 * life. Three pop-up menu actions go through the application's Dispatch: N1 collects buyers into
 * the list, N3 exports the list and N4 shows the contact box. A right-click on the list opens that
 * menu.
 */
#include "collector/window/tform1.h"

#include <QLabel>
#include <QPoint>

#include "collector/export_file/export_file.h"
#include "collector/run/collection_run.h"
#include "collector/window/http_downloader.h"
#include "platform/codepage/codepage.h"
#include "platform/http/http_client.h"
#include "platform/ui/application.h"
#include "platform/ui/buyer_list_view.h"
#include "platform/ui/fitting_message_box.h"
#include "platform/ui/skin_data.h"
#include "ui_form1.h"

// Resources of a static library are registered by hand, outside any namespace.
static void InitFormResources() { Q_INIT_RESOURCE(resources); }

namespace collector::window {
namespace {

// Where the form description keeps the settings that are not Qt properties.
constexpr char kStartPosition[] = "startPosition";
constexpr char kContactNumber[] = "contactNumber";
constexpr char kSkinStore[] = "skinStore";
constexpr char kSkinDisableTag[] = "skinDisableTag";

}  // namespace

// The comma expression registers the resources before the form object is built, so setupUi can
// load from them.
TForm1::TForm1(platform::ui::Application& application, std::string rating_service, QWidget* parent)
    : QMainWindow(parent),
      form_((InitFormResources(), std::make_unique<Ui::TForm1>())),
      application_(application),
      rating_service_(std::move(rating_service)) {
  form_->setupUi(this);
  // The skin's store and disable tag come from dynamic properties that setupUi sets, so it must
  // follow setupUi. Being parented to the window, the skin is deleted with it.
  SkinData1 = new platform::ui::SkinData(property(kSkinStore).toString(),
                                         property(kSkinDisableTag).toInt(), this);
  ListView1 = form_->ListView1;
  StatusBar1 = form_->StatusBar1;
  GroupBox1 = form_->GroupBox1;
  Edit1 = form_->Edit1;
  PopupMenu1 = form_->PopupMenu1;
  N1 = form_->N1;
  N2 = form_->N2;
  N3 = form_->N3;
  N4 = form_->N4;
  N5 = form_->N5;
  // Created once: each run's HttpDownloader borrows it, so the connection and cookies carry over
  // from run to run.
  IdHTTP1 = std::make_unique<platform::http::HttpClient>();

  move(property(kStartPosition).toPoint());
  // The single panel spans the bar; its text ends with the contact number.
  StatusBar1->addPermanentWidget(form_->StatusPanel, 1);
  form_->StatusPanel->setText(form_->StatusPanel->text() + property(kContactNumber).toString());

  // Only a right-click in the list, its header included, opens the pop-up
  // menu, at the pointer.
  connect(ListView1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->exec(ListView1->viewport()->mapToGlobal(at)); });
  Bind(N1, &TForm1::N1Click);
  Bind(N3, &TForm1::N3Click);
  Bind(N4, &TForm1::N4Click);
}

TForm1::~TForm1() = default;

void TForm1::N4Click(QObject* /*sender*/) {
  const std::string text = platform::codepage::Gbk(u"网名:Orvanne QQ:") + ContactNumber();
  platform::ui::FittingMessageBox box(
      QMessageBox::NoIcon,
      QString::fromStdU16String(
          platform::codepage::Widen(platform::codepage::Gbk(u"联系软件作者"))),
      QString::fromStdU16String(platform::codepage::Widen(text)), QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  // Window modal: only this window is blocked while the box is open.
  box.setWindowModality(Qt::WindowModal);
  box.exec();
}

void TForm1::N1Click(QObject* /*sender*/) {
  // The downloader refers to IdHTTP1 and lives only for this one run.
  HttpDownloader downloader(*IdHTTP1);
  run::CollectBuyers(Address(), ListView1->Items(), application_, downloader, rating_service_);
}

void TForm1::N3Click(QObject* /*sender*/) {
  export_file::ExportBuyers(ListView1->Items(), application_);
}

void TForm1::Bind(QAction* item, void (TForm1::*handler)(QObject*)) {
  // The inner callable captures by reference, so it is valid only while the outer lambda runs. The
  // handler receives the action as its sender.
  connect(item, &QAction::triggered, this,
          [this, item, handler] { application_.Dispatch([&] { (this->*handler)(item); }); });
}

std::string TForm1::ContactNumber() const {
  return platform::codepage::Narrow(property(kContactNumber).toString().toStdU16String());
}

std::string TForm1::Address() const {
  return platform::codepage::Narrow(Edit1->text().toStdU16String());
}

}  // namespace collector::window
