#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace platform::ui {

// The skin: a style sheet read from a resource and applied to every window of
// the program, the message boxes included. It changes the look only. A widget
// whose "tag" property equals the disable tag, and everything inside it, keeps
// the platform's own look: the sheet's rules match only widgets that carry the
// "skinned" property, which is set on every other widget as it is polished.
class SkinData : public QObject {
  Q_OBJECT

 public:
  // The name of the property that exempts a widget when it equals the tag.
  static constexpr char kTagProperty[] = "tag";
  // The name of the property the sheet's rules select on.
  static constexpr char kSkinnedProperty[] = "skinned";

  // Reads the sheet from `skin_store` (a resource path) and applies it. An
  // unreadable store leaves the platform's look.
  SkinData(const QString& skin_store, int disable_tag, QObject* parent = nullptr);
  ~SkinData() override;

  // Returns whether the skin draws the widget.
  bool Skins(const QWidget* widget) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Mark(QWidget* widget) const;

  int disable_tag_;
  QString sheet_;
};

}  // namespace platform::ui
