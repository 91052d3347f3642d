/*
 * Feeds small XML layouts to the layout loader and checks the node trees, error texts and callback
 * bindings that come out. The loader is one shared instance, so a test that registers a reader
 * living on its own stack takes it off again before any assertion that could end the test early.
 * Small node classes and readers defined here stand for what a game would add. The callback test
 * also puts its tree into the running scene and taps it, which ties the names in the layout to
 * what the handlers hear.
 */
#include "engine/layout/LayoutLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/layout/LayoutCallbackHandler.h"
#include "engine/layout/NodeReader.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/Button.h"
#include "tests/ui/UiFixture.h"

using lark::LayoutLoader;
using lark::LayoutNode;
using lark::Node;
using lark::Vec2;
using Touch = lark::Widget::TouchEventType;

namespace {

class LayoutLoaderTest : public meadow::testing::UiFixture {
  protected:
    LayoutLoaderTest() {
        // The frame sizes matter to the tests: the sprite takes its 30 by 20 from its frame, and
        // the buttons' 100 by 40 decides which taps hit them.
        addFrame("btn.png", 100, 40);
        addFrame("pic.png", 30, 20);
    }
    static LayoutLoader* loader() { return LayoutLoader::getInstance(); }
    // Takes any number of nodes, including none, so that the rule of exactly one root can be
    // tested too.
    static std::string layout(const std::string& nodes) {
        return "<?xml version=\"1.0\"?>\n<layout>\n" + nodes + "\n</layout>\n";
    }
};

TEST_F(LayoutLoaderTest, BuildsTheTreeWithEveryNodesProperties) {
    Node* root = loader()->createNodeFromText(layout(R"(
<node class="Node" name="root" tag="7" width="640" height="1136">
  <node class="Sprite" name="pic" frame="pic.png" x="10" y="20.5" anchorX="0" anchorY="1"
        scale="2" rotation="30" z="3" color="255,128,0" opacity="100"/>
  <node class="LayerColor" name="veil" color="10,20,30" opacity="40" width="64" height="32"
        z="-1" visible="false"/>
  <node class="LabelBMFont" name="caption" text="Hello" font="no_such_font.fnt" scaleX="0.5"
        scaleY="1.5"/>
</node>)"));
    // Asserted with the loader's own error text, since everything below dereferences the root.
    ASSERT_NE(root, nullptr) << loader()->getLastError();
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getTag(), 7);
    EXPECT_EQ(root->getContentSize(), lark::Size(640, 1136));
    ASSERT_EQ(root->getChildren().size(), 3u);

    auto* pic = dynamic_cast<lark::Sprite*>(root->getChildByName("pic"));
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->getPosition(), Vec2(10, 20.5f));
    EXPECT_EQ(pic->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(pic->getContentSize(), lark::Size(30, 20)) << "the frame gives the size";
    // A single "scale" sets both axes, while the caption further down gives each axis its own
    // value.
    EXPECT_FLOAT_EQ(pic->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(pic->getScaleY(), 2.0f);
    EXPECT_FLOAT_EQ(pic->getRotation(), 30.0f);
    EXPECT_EQ(pic->getLocalZOrder(), 3);
    EXPECT_EQ(pic->getColor().g, 128);
    EXPECT_EQ(pic->getOpacity(), 100);

    auto* veil = dynamic_cast<lark::LayerColor*>(root->getChildByName("veil"));
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(veil->getLocalZOrder(), -1);
    EXPECT_FALSE(veil->isVisible());
    EXPECT_EQ(veil->getContentSize(), lark::Size(64, 32));
    EXPECT_EQ(veil->getColor().b, 30);
    EXPECT_EQ(veil->getOpacity(), 40);

    auto* caption = dynamic_cast<lark::LabelBMFont*>(root->getChildByName("caption"));
    ASSERT_NE(caption, nullptr) << "a missing font leaves the label empty, not out";
    EXPECT_EQ(caption->getString(), "Hello");
    EXPECT_FLOAT_EQ(caption->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(caption->getScaleY(), 1.5f);
}

TEST_F(LayoutLoaderTest, ValuesThatDoNotReadKeepTheNodesOwn) {
    // Each value fails in its own way: 1e9 is a number but out of range, 2.5 is no integer, "1,2"
    // lacks a channel, 300 is above 255, and "45deg" has letters after the number. A bad value
    // costs only its own attribute; the node is still built.
    Node* root = loader()->createNodeFromText(layout(
        R"(<node class="Node" x="1e9" y="nan" tag="2.5" scale="two" visible="yes" color="1,2"
                 opacity="300" rotation="45deg"/>)"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getPosition(), Vec2(0, 0));
    // Compared with a fresh node, so the test does not fix what the default tag is.
    EXPECT_EQ(root->getTag(), Node::create()->getTag());
    EXPECT_FLOAT_EQ(root->getScaleX(), 1.0f);
    EXPECT_TRUE(root->isVisible());
    EXPECT_EQ(root->getOpacity(), 255);
    EXPECT_FLOAT_EQ(root->getRotation(), 0.0f);
}

TEST_F(LayoutLoaderTest, ADocumentThatIsNoLayoutBuildsNothingAndSaysWhy) {
    // Opens the innermost node without closing it. The loop puts 40 complete pairs around it, and
    // the closing tag appended afterwards balances the text at 41 levels, so it is refused for its
    // depth and not for broken XML.
    std::string deep = "<node class=\"Node\">";
    for (int i = 0; i < 40; ++i) {
        deep = "<node class=\"Node\">" + deep + "</node>";
    }
    deep += "</node>";
    const struct {
        const char* what;
        std::string text;
        // Only a part of the error text, looked up anywhere in it, so the wording around it may
        // change.
        const char* message;
    } cases[] = {
        {"empty", "", "empty"},
        {"not XML", "<layout><node class=\"Node\">", "not XML"},
        {"another root", "<scene><node class=\"Node\"/></scene>", "not a <layout>"},
        {"two roots", layout("<node class=\"Node\"/><node class=\"Node\"/>"), "exactly one"},
        {"no root", layout(""), "exactly one"},
        {"a node without class", layout("<node name=\"x\"/>"), "without a class"},
        {"a stray element", layout("<node class=\"Node\"><sprite class=\"Sprite\"/></node>"),
         "<sprite>"},
        {"nested too deep", layout(deep), "too deep"},
        {"a root of no known class", layout("<node class=\"Spaceship\"/>"), "Spaceship"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(loader()->createNodeFromText(c.text), nullptr) << c.what;
        EXPECT_NE(loader()->getLastError().find(c.message), std::string::npos)
            << c.what << ": " << loader()->getLastError();
    }
    // Loading by file name reports through the same last error as loading from text.
    EXPECT_EQ(loader()->createNode("no_such_layout.xml"), nullptr);
    EXPECT_NE(loader()->getLastError().find("no such file"), std::string::npos);
}

TEST_F(LayoutLoaderTest, ANodeOfAnUnknownClassIsLeftOutWithItsChildren) {
    Node* root = loader()->createNodeFromText(layout(R"(
<node class="Node">
  <node class="Node" name="first"/>
  <node class="Spaceship" name="odd"><node class="Node" name="inside"/></node>
  <node class="Node" name="last"/>
</node>)"));
    ASSERT_NE(root, nullptr);
    // The unknown node takes "inside" with it instead of passing it up to the root, and the
    // remaining children keep their order.
    ASSERT_EQ(root->getChildren().size(), 2u);
    EXPECT_EQ(root->getChildren()[0]->getName(), "first");
    EXPECT_EQ(root->getChildren()[1]->getName(), "last");
    // The error is set although a tree came back, so a non-null root does not mean that nothing
    // was left out. An unknown class fails the whole layout only when it is the root's.
    EXPECT_NE(loader()->getLastError().find("Spaceship"), std::string::npos);
}

// A game's own class: a node that is also told how many children the layout gave it.
class Crate : public Node {
  public:
    static Crate* create() {
        auto* crate = new Crate();
        crate->init();
        // The new crate goes to the autorelease pool, so callers must not release it; a parent or
        // another owner has to retain it to keep it.
        crate->autorelease();
        return crate;
    }
    int planks = 0;
};

class CrateReader : public lark::NodeReader {
  public:
    Node* createNodeWithLayout(const LayoutNode& layout) override {
        Crate* crate = Crate::create();
        // Counts the children described in the layout. The reader adds no child nodes itself, yet
        // the test finds one under the crate, so building them is left to the loader.
        crate->planks = static_cast<int>(layout.children.size());
        setPropsWithLayout(crate, layout);
        return crate;
    }
};

TEST_F(LayoutLoaderTest, AGameRegistersReadersForItsOwnClasses) {
    CrateReader reader;
    const std::string text = layout(R"(<node class="Crate" x="5"><node class="Node"/></node>)");
    // Before registration the class is unknown, and as it is the root's, nothing is built.
    EXPECT_EQ(loader()->createNodeFromText(text), nullptr);
    loader()->registerReader("Crate", &reader);
    auto* crate = dynamic_cast<Crate*>(loader()->createNodeFromText(text));
    // The loader was given a pointer to a local reader, so the entry has to go before the reader
    // does. The crate is already built and does not need it any more.
    loader()->unregisterReader("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->planks, 1);
    // Only x is in the layout, so y keeps the node's own 0.
    EXPECT_EQ(crate->getPosition(), Vec2(5, 0));
    EXPECT_EQ(crate->getChildren().size(), 1u);
    EXPECT_EQ(loader()->getReader("Crate"), nullptr);
}

// Answers the names it knows, recording what it is asked and what it hears.
class Handler : public lark::LayoutCallbackHandler {
  public:
    explicit Handler(std::string known) : known_(std::move(known)) {}
    Callback onLocateCallback(const std::string& name) override {
        asked.push_back(name);
        // A null callback is the way to say that the name is not known here.
        if (name != known_) {
            return nullptr;
        }
        // The callback holds a plain pointer to this handler, so the handler must outlive any tap
        // on a node bound to it.
        return [this](lark::Ref*, Touch type) { heard.push_back(type); };
    }
    // Takes every name asked for, the unknown ones included, so a test can tell "asked and
    // declined" from "never asked".
    std::vector<std::string> asked;
    std::vector<Touch> heard;

  private:
    std::string known_;
};

// A node that handles the callbacks of the nodes below it.
class HandlerNode : public Node, public Handler {
  public:
    HandlerNode() : Handler("onGo") { init(); }
};

class HandlerNodeReader : public lark::NodeReader {
  public:
    Node* createNodeWithLayout(const LayoutNode& layout) override {
        auto* node = new HandlerNode();
        node->autorelease();
        setPropsWithLayout(node, layout);
        // Kept so that the test can look into the node afterwards. It is a plain pointer that owns
        // nothing, and it holds only the latest node made.
        made = node;
        return node;
    }
    HandlerNode* made = nullptr;
};

TEST_F(LayoutLoaderTest, NamedCallbacksComeFromTheNearestHandler) {
    HandlerNodeReader reader;
    loader()->registerReader("Panel", &reader);
    // Knows the same name as the panel does, so only the place of a button in the tree can decide
    // which of the two is bound.
    Handler given("onGo");
    Node* root = loader()->createNodeFromText(layout(R"(
<node class="Node">
  <node class="Button" name="outer" normal="btn.png" x="100" y="100" callback="onGo"/>
  <node class="Panel">
    <node class="Button" name="click" normal="btn.png" x="300" y="100" callback="onGo"/>
    <node class="Button" name="touch" normal="btn.png" x="300" y="300" callback="onGo"
          callbackType="touch"/>
    <node class="Button" name="unknown" normal="btn.png" x="300" y="500" callback="onStop"/>
  </node>
</node>)"),
                                              &given);
    loader()->unregisterReader("Panel");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(reader.made, nullptr);
    // Needed for the taps to find the buttons. The scene also holds on to the tree, which keeps
    // the panel behind reader.made alive.
    scene->addChild(root);
    EXPECT_EQ(given.asked, std::vector<std::string>({"onGo"})) << "only the node outside the panel";
    // The panel is asked for its three buttons in document order. It declines "onStop", and the
    // search ends there: the outer handler was asked only for its own button.
    EXPECT_EQ(reader.made->asked, std::vector<std::string>({"onGo", "onGo", "onStop"}));

    // The buttons stand 200 points apart and are 100 by 40, so each tap hits one button only.
    tap(Vec2(300, 100));  // a click: heard once the finger lifts
    EXPECT_EQ(reader.made->heard, std::vector<Touch>({Touch::ENDED}));
    // Cleared after each tap, so the next comparison shows that tap alone.
    reader.made->heard.clear();
    tap(Vec2(300, 300));  // a touch callback hears every phase
    EXPECT_EQ(reader.made->heard, std::vector<Touch>({Touch::BEGAN, Touch::ENDED}));
    reader.made->heard.clear();
    tap(Vec2(300, 500));
    EXPECT_TRUE(reader.made->heard.empty()) << "a name no handler knows binds nothing";
    tap(Vec2(100, 100));
    EXPECT_EQ(given.heard, std::vector<Touch>({Touch::ENDED}));
}

}  // namespace
