#pragma once

#include <QTranslator>

namespace platform::ui {

// Qt's own texts (the address box's edit menu, the scroll bars' menu, the
// system's button captions) in Simplified Chinese, as every other text of
// the program is, whatever language the desktop is set to. Installed while
// this object lives; without the translation files Qt's English stays.
class QtTranslations {
 public:
  QtTranslations();
  ~QtTranslations();
  QtTranslations(const QtTranslations&) = delete;
  QtTranslations& operator=(const QtTranslations&) = delete;

  // Returns whether the translations were found and installed.
  bool installed() const { return installed_; }

 private:
  QTranslator translator_;
  bool installed_ = false;
};

}  // namespace platform::ui
