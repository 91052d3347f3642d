/*
 * Checks how an item's description is laid out as labels under a node. The catalog supplies the
 * item and its effect string, the string table supplies the text for an effect, and fill adds the
 * labels as children of the node it is given. Equipment gets one label per effect that has a text,
 * placed side by side and wrapped at the given width; other items get their info text as one
 * wrapped label.
 */
#include "data/ZvItemDescription.h"

#include <gtest/gtest.h>

#include "data/StringTable.h"
#include "data/ZvCatalog.h"
#include "engine/scene/Node.h"
#include "engine/text/LabelBMFont.h"

namespace {

class ItemDescriptionTest : public testing::Test {
  protected:
    // Item 1 is equipment with five effects, of which three have a text below. Item 2 has no type
    // element and carries an info text instead.
    void SetUp() override {
        catalog.loadPropsItemInfos(R"(<i>
          <item_info><item_id>1</item_id><type>1</type>
            <effect>att,5|dbl,0|psn,3,2|arr,20|bmb,9</effect></item_info>
          <item_info><item_id>2</item_id><info>A plain bomb.</info><effect>bmb,30</effect></item_info>
        </i>)");
    }
    // Each call fills a fresh node, so labels from an earlier call are not collected again. A
    // child of another type would appear as null in the result.
    std::vector<lark::LabelBMFont*> labels(float width, int itemId) {
        node = lark::Node::create();
        ZvItemDescription::fill(catalog, texts, itemId, node, width, LANGUAGE_ENGLISH);
        std::vector<lark::LabelBMFont*> found;
        for (lark::Node* child : node->getChildren()) {
            found.push_back(dynamic_cast<lark::LabelBMFont*>(child));
        }
        return found;
    }

    ZvCatalog catalog;
    StringTable texts{[] { return LANGUAGE_ENGLISH; },
                      [](const std::string&) {
                          return lark::ValueMap{{"rs_stat_str", lark::Value("Str +%d")},
                                                {"rs_stat_arrow", lark::Value("Arrows %s")},
                                                {"rs_stat_psn", lark::Value("Poison %d%%")}};
                      }};
    lark::Node* node = nullptr;
};

TEST_F(ItemDescriptionTest, EquipmentShowsOneColouredPiecePerDescribedEffect) {
    auto pieces = labels(10000.0f, 1);
    ASSERT_EQ(pieces.size(), 3u);  // "dbl" and "bmb" have no description
    EXPECT_EQ(pieces[0]->getString(), "Str +5");
    EXPECT_EQ(pieces[0]->getColor(), (lark::Color3B{255, 177, 177}));
    // The effect "psn,3,2" does carry values, but the text is still expected with its conversion
    // and doubled percent sign intact.
    EXPECT_EQ(pieces[1]->getString(), "Poison %d%%");  // shown unformatted
    EXPECT_EQ(pieces[2]->getString(), "Arrows %s");    // a broken text is shown, not formatted
    EXPECT_FLOAT_EQ(pieces[0]->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(pieces[0]->getAnchorPoint().y, 1.0f);
    EXPECT_LT(pieces[0]->getPosition().x, pieces[1]->getPosition().x);
    // With a width of 10000 nothing wraps, so even the last piece stays on the first line at y 0.
    EXPECT_FLOAT_EQ(pieces[2]->getPosition().y, 0.0f);
}

TEST_F(ItemDescriptionTest, PiecesWrapOnceTheLineIsFull) {
    auto pieces = labels(1.0f, 1);  // every piece fills the line
    ASSERT_EQ(pieces.size(), 3u);
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_FLOAT_EQ(pieces[i]->getPosition().x, 0.0f);
        // Lines are 26 apart and grow downwards, which puts the three pieces at 0, -26 and -52.
        EXPECT_FLOAT_EQ(pieces[i]->getPosition().y, -26.0f * static_cast<float>(i));
    }
}

TEST_F(ItemDescriptionTest, OtherItemsShowTheirWrappedText) {
    auto text = labels(200.0f, 2);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0]->getString(), "A plain bomb.");
    // The label wraps at 250 for a given width of 200, which is 200 / 0.8: wrapping is measured
    // before scaling.
    EXPECT_FLOAT_EQ(text[0]->getWidth(), 250.0f);
    EXPECT_TRUE(labels(200.0f, 99).empty());
}

}  // namespace
