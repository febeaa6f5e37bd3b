/*
 * Checks SkinData against a style sheet kept in a temporary file. While a SkinData lives, every
 * label is painted in the skin colour except one with the disable tag and that label's children,
 * including labels created after SkinData itself. Once it is destroyed, or when the file cannot be
 * read, the application style sheet is empty. Colours are read from a grabbed image of each
 * widget.
 */
#include "platform/ui/skin_data.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include "tests/ui/qt_test_support.h"

namespace platform::ui {
namespace {

constexpr int kDisableTag = 99;
const QColor kSkinColour(255, 0, 0);

class SkinDataTest : public ::testing::Test {
 protected:
  SkinDataTest() {
    EXPECT_TRUE(store_.open());
    // The rule matches only labels whose skinned property is "true".
    store_.write("QLabel[skinned=\"true\"] { background: rgb(255, 0, 0); }");
    // Flushed so the content is on disk when SkinData opens the file by name.
    store_.flush();
    window_.resize(200, 100);
    auto* layout = new QVBoxLayout(&window_);
    for (QLabel** label : {&plain_, &exempt_, &inside_exempt_}) {
      *label = new QLabel("text");
      (*label)->setAutoFillBackground(true);
    }
    exempt_->setProperty(SkinData::kTagProperty, kDisableTag);
    layout->addWidget(plain_);
    layout->addWidget(exempt_);
    // Not in the layout: it checks that the tag also covers a child of the tagged widget.
    inside_exempt_->setParent(exempt_);
  }

  static QColor Middle(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    // Samples near the right edge at mid-height, away from the left-aligned text.
    return image.pixelColor(image.width() - 2, image.height() / 2);
  }

  QTemporaryFile store_;
  QWidget window_;
  QLabel* plain_ = nullptr;
  QLabel* exempt_ = nullptr;
  QLabel* inside_exempt_ = nullptr;
};

TEST_F(SkinDataTest, DrawsEveryWidgetButThoseTaggedWithTheDisableTag) {
  {
    // An inner scope, so that skin is destroyed before the style sheet is checked below.
    SkinData skin(store_.fileName(), kDisableTag);
    window_.show();
    auto* later = new QLabel("later", &window_);
    later->setAutoFillBackground(true);
    later->show();

    EXPECT_TRUE(skin.Skins(plain_));
    EXPECT_FALSE(skin.Skins(exempt_));
    EXPECT_FALSE(skin.Skins(inside_exempt_));
    EXPECT_EQ(Middle(plain_), kSkinColour);
    EXPECT_EQ(Middle(later), kSkinColour);
    EXPECT_NE(Middle(exempt_), kSkinColour);
    EXPECT_NE(Middle(inside_exempt_), kSkinColour);
  }
  // Gone with its owner.
  EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

TEST_F(SkinDataTest, UnreadableStoreLeavesThePlatformLook) {
  // Appending ".missing" names a file that does not exist.
  SkinData skin(store_.fileName() + ".missing", kDisableTag);
  window_.show();
  EXPECT_TRUE(qApp->styleSheet().isEmpty());
  EXPECT_NE(Middle(plain_), kSkinColour);
}

}  // namespace
}  // namespace platform::ui
