/*
 * Builds the text for a failure that stopped start-up and shows it in a modal error box, or writes
 * it to standard error while no QApplication exists. A failure::Failure supplies its own kind and
 * message; any other exception counts as "Exception", with what() as its message.
 */
#include "platform/ui/start_up_failure.h"

#include <QApplication>
#include <cstdio>
#include <iostream>

#include "platform/codepage/codepage.h"
#include "platform/failure/failure.h"
#include "platform/ui/fitting_message_box.h"

namespace platform::ui {
namespace {

constexpr char kCaption[] = "Application Error";
constexpr char kDefaultKind[] = "Exception";

}  // namespace

std::string StartUpFailureText(const std::string& kind, const std::string& module,
                               const void* place, std::string message) {
  char address[32];
  // %p prints the address in the C library's own form; snprintf cuts it to the buffer if needed.
  std::snprintf(address, sizeof address, "%p", place);
  if (!message.empty() && message.back() != '.') message += '.';
  return "Exception " + kind + " in module " + module + " at " + address + ".\n" + message + "\n";
}

// Kept out of line so that the return address points into the start-up code that called it.
[[gnu::noinline]] void ShowStartUpFailure(const std::exception& failure, const std::string& module,
                                          StartUpText encoding) {
  const auto* known = dynamic_cast<const failure::Failure*>(&failure);
  const std::string text = StartUpFailureText(
      known != nullptr ? known->kind() : kDefaultKind, module, __builtin_return_address(0),
      known != nullptr ? known->message() : std::string(failure.what()));
  if (QApplication::instance() == nullptr) {
    // Nothing can be shown before the application object exists.
    std::cerr << kCaption << ": " << text;
    return;
  }
  // UTF-8 is for a failure while setting up the code page itself.
  const QString shown = encoding == StartUpText::kCodePage
                            ? QString::fromStdU16String(codepage::Widen(text))
                            : QString::fromUtf8(text);
  FittingMessageBox box(QMessageBox::Critical, kCaption, shown, QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace platform::ui
