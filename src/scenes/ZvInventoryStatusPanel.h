// The inventory page's status panel: level and experience bar, hit points and arrows, status
// points and the strength, accuracy and control rows with their "+" buttons. Told by the page
// where to put its nodes and when to refresh; spends points straight into the saved data.
#pragma once

namespace lark {
class LabelAtlas;
class MenuItemSprite;
class Node;
class ProgressTimer;
class Sprite;
}  // namespace lark

class ZvInventoryStatusPanel {
  public:
    enum Attribute { STRENGTH = 0, ACCURACY = 1, CONTROL = 2 };

    /// The level caption, the experience bar and the status points, on `page`.
    void buildLevelRow(lark::Node* page);
    /// Hit points and arrows, inside the equipment box.
    void buildFigures(lark::Node* equipBox);
    /// The three attribute rows on `page`; `toastHost` shows the "at most" message.
    void buildAttributeRows(lark::Node* page, lark::Node* toastHost);

    /// Reads the player's status again and shows it.
    void refresh();
    void spendStatusPoint(int attribute);

    lark::MenuItemSprite* getAddButton(int attribute) const { return attributeRows[attribute].add; }
    /// The row's background, which the bar, the caption and the figures stand on.
    lark::Node* getAttributeRow(int attribute) const;
    lark::Sprite* getStatusPointsCaption() const { return statusPtsCaption; }
    lark::LabelAtlas* getStatusPointsLabel() const { return statusPtsLabel; }
    lark::ProgressTimer* getExpBar() const { return expBar; }

  private:
    struct AttributeRow {
        lark::Sprite* caption = nullptr;
        lark::LabelAtlas* base = nullptr;
        lark::LabelAtlas* bonus = nullptr;
        lark::ProgressTimer* bar = nullptr;
        lark::MenuItemSprite* add = nullptr;
    };

    /// Caption, base and bonus side by side, shrunk together when they would reach `right`.
    static void layOutAttributeText(AttributeRow& row, float right);

    lark::Node* toastHost = nullptr;
    lark::Sprite* levelCaption = nullptr;
    lark::LabelAtlas* levelLabel = nullptr;
    lark::Sprite* expBarBackground = nullptr;
    lark::ProgressTimer* expBar = nullptr;
    lark::LabelAtlas* expText = nullptr;
    lark::Sprite* statusPtsCaption = nullptr;
    lark::LabelAtlas* statusPtsLabel = nullptr;
    lark::LabelAtlas* hpLabel = nullptr;
    lark::LabelAtlas* arrowLabel = nullptr;
    AttributeRow attributeRows[3];
};
