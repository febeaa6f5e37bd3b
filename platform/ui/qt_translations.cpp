#include "platform/ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace platform::ui {
namespace {

// Qt's translations of its widgets' texts, from the translations folder.
constexpr char kQtBaseSimplifiedChinese[] = "qtbase_zh_CN";

}  // namespace

QtTranslations::QtTranslations() {
  installed_ = translator_.load(kQtBaseSimplifiedChinese,
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
               QCoreApplication::installTranslator(&translator_);
}

QtTranslations::~QtTranslations() {
  if (installed_) QCoreApplication::removeTranslator(&translator_);
}

}  // namespace platform::ui
