/*
 * Applies a file's style sheet to the whole application and marks each widget with whether the
 * skin draws it: existing widgets at construction, later ones as their Polish event passes the
 * application-wide filter.
 */
#include "platform/ui/skin_data.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>

namespace platform::ui {

SkinData::SkinData(const QString& skin_store, int disable_tag, QObject* parent)
    : QObject(parent), disable_tag_(disable_tag) {
  QFile file(skin_store);
  // An unreadable file leaves sheet_ empty, which the destructor takes to mean nothing was
  // installed.
  if (!file.open(QIODevice::ReadOnly)) return;
  sheet_ = QString::fromUtf8(file.readAll());
  // Widgets polished from now on are marked as they are polished; those that
  // exist already are marked before the sheet polishes them again.
  qApp->installEventFilter(this);
  for (QWidget* widget : QApplication::allWidgets()) Mark(widget);
  qApp->setStyleSheet(sheet_);
}

SkinData::~SkinData() {
  if (sheet_.isEmpty()) return;
  qApp->removeEventFilter(this);
  // The application's sheet is cleared only if no other sheet has replaced this one meanwhile.
  if (qApp->styleSheet() == sheet_) qApp->setStyleSheet(QString());
}

bool SkinData::Skins(const QWidget* widget) const {
  for (const QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
    const QVariant tag = at->property(kTagProperty);
    // The widget itself or any ancestor carrying the disable tag exempts it.
    if (tag.isValid() && tag.toInt() == disable_tag_) return false;
  }
  return true;
}

bool SkinData::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Polish && watched->isWidgetType()) {
    Mark(static_cast<QWidget*>(watched));
  }
  return QObject::eventFilter(watched, event);
}

void SkinData::Mark(QWidget* widget) const { widget->setProperty(kSkinnedProperty, Skins(widget)); }

}  // namespace platform::ui
