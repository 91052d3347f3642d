/*
 * Drives a text field the way a keyboard does, by sending text through the event dispatcher, and
 * checks what the field keeps and what its delegate hears. The delegate caps the length, so the
 * tests can tell accepted, refused and deleted text apart. A last test, outside the fixture,
 * checks that a failed font lookup is not remembered. The font search paths belong to a
 * process-wide object, so whatever changes them puts them back.
 */
#include "engine/text/TextFieldTTF.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/RunningScene.h"

namespace lark {
namespace {

/// Refuses text beyond four characters and notes what it was told.
class LimitedField : public TextFieldDelegate {
  public:
    bool onTextFieldInsertText(TextFieldTTF* field, const char* text, size_t length) override {
        inserted.emplace_back(text, length);
        // True refuses the text. The count is the one before insertion, so "e" is refused when
        // "abcd" is already there. A line break is let through even in a full field, since it
        // closes the keyboard and adds no character.
        return std::string(text, length) != "\n" && field->getCharCount() >= 4;
    }
    bool onTextFieldDeleteBackward(TextFieldTTF*, const char* text, size_t length) override {
        deleted.emplace_back(text, length);
        // False lets the deletion go ahead.
        return false;
    }
    std::vector<std::string> inserted;
    std::vector<std::string> deleted;
};

class TextFieldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = startEmptyScene();
        // The path must be known before the field is created, or its font would not be found.
        FileUtils::getInstance()->addSearchPath(MEADOW_ASSETS_DIR);
        field = TextFieldTTF::create("name", "fonts/arial.ttf", 28);
        field->setDelegate(&delegate);
        scene->addChild(field);
    }
    void TearDown() override {
        director->reset();
        FileUtils::getInstance()->setSearchPaths(searchPathsBefore);
    }
    void type(const std::string& text) { director->getEventDispatcher()->dispatchText(text); }

    Director* director = Director::getInstance();
    // Filled in while the fixture is constructed, before SetUp adds its path, so TearDown restores
    // the untouched list.
    const std::vector<std::string> searchPathsBefore = FileUtils::getInstance()->getSearchPaths();
    Scene* scene = nullptr;
    TextFieldTTF* field = nullptr;
    LimitedField delegate;
};

TEST_F(TextFieldTest, TakesTypedTextOnlyWhileAttached) {
    const Size placeholderSize = field->getContentSize();
    EXPECT_GT(placeholderSize.width, 0.0f) << "the placeholder shows while empty";
    type("a");
    EXPECT_EQ(field->getString(), "");
    ASSERT_TRUE(field->attachWithIME());
    type("ab");
    // One character in three UTF-8 bytes: the field ends up with five bytes but counts three
    // characters.
    type("\xE4\xB8\xAD");
    EXPECT_EQ(field->getString(), "ab\xE4\xB8\xAD");
    EXPECT_EQ(field->getCharCount(), 3u);
    EXPECT_GT(field->getContentSize().height, 0.0f);
}

TEST_F(TextFieldTest, DelegateRefusesInsertionsAndHearsWholeCharactersDeleted) {
    field->attachWithIME();
    type("abcd");
    type("e");
    EXPECT_EQ(field->getString(), "abcd") << "the fifth character is refused";
    type("\xE4\xB8\xAD");
    // Sets the text directly to leave a three-byte character at the end. The single backspace must
    // then remove all three bytes and report them together, not leave a broken tail.
    field->setString("ab\xE4\xB8\xAD");
    type("\b");
    EXPECT_EQ(field->getString(), "ab");
    ASSERT_FALSE(delegate.deleted.empty());
    EXPECT_EQ(delegate.deleted.back(), "\xE4\xB8\xAD");
}

TEST_F(TextFieldTest, LineBreakClosesTheKeyboardWithoutBeingInserted) {
    field->attachWithIME();
    // The break arrives in the same piece as the text, yet the delegate hears it on its own as the
    // last insertion.
    type("ok\n");
    EXPECT_EQ(field->getString(), "ok");
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_EQ(delegate.inserted.back(), "\n");
}

// A label made before the asset folders are set must not leave every later label of that font
// empty.
TEST(LabelTTFTest, AFontMissingAtFirstIsOpenedOnceItCanBeFound) {
    FileUtils* files = FileUtils::getInstance();
    const std::string oldRoot = files->getAssetsRoot();
    const std::vector<std::string> oldPaths = files->getSearchPaths();
    // With no usable root and no search paths the first label cannot find its font and measures
    // zero wide. The second asks for the same font and size, so it would also be empty if the
    // failure had been kept.
    files->setAssetsRoot("/nonexistent");
    files->setSearchPaths({});
    constexpr float SIZE = 13;  // a size no other test opens the font at
    EXPECT_EQ(LabelTTF::create("Robin", "fonts/arial.ttf", SIZE)->getContentSize().width, 0.0f);
    files->setAssetsRoot(MEADOW_ASSETS_DIR);
    EXPECT_GT(LabelTTF::create("Robin", "fonts/arial.ttf", SIZE)->getContentSize().width, 0.0f);
    files->setAssetsRoot(oldRoot);
    files->setSearchPaths(oldPaths);
}

}  // namespace
}  // namespace lark
