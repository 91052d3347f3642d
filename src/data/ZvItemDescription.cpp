/*
 * Turns an item's effect or text into labels under a given node. Equipment with an effect string
 * is parsed into commands, each known command becomes a coloured label, and the labels are laid
 * out repeatedly at smaller sizes until they fit. Everything else gets one wrapped label.
 */
#include "data/ZvItemDescription.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/StringTable.h"
#include "data/ZvCatalog.h"
#include "data/ZvToastBoard.h"
#include "engine/text/LabelBMFont.h"

namespace {

struct EffectText {
    const char* word;
    const char* key;
    bool formatted;  // filled with the command's first number
    lark::Color3B color;
};

const EffectText EFFECT_TEXTS[] = {
    {"att", "rs_stat_str", true, {255, 177, 177}},  {"arr", "rs_stat_arrow", true, {177, 255, 177}},
    {"acc", "rs_stat_accr", true, {255, 177, 255}}, {"tec", "rs_stat_ctrl", true, {255, 255, 177}},
    {"psn", "rs_stat_psn", false, {33, 166, 33}},   {"frz", "rs_stat_frz", false, {133, 133, 255}},
};

// Returns null for a word without an entry, which the caller takes as a command to leave out.
const EffectText* effectTextOf(const std::string& word) {
    for (const EffectText& text : EFFECT_TEXTS) {
        if (word == text.word) {
            return &text;
        }
    }
    return nullptr;
}

// Anchored at its top-left corner, so a label at (0, 0) extends right and down from there.
lark::LabelBMFont* topLeftLabel(const std::string& text, float wrapWidth) {
    lark::LabelBMFont* label = lark::LabelBMFont::create(text, ZvToastBoard::FONT, wrapWidth);
    label->setAnchorPoint(lark::Vec2(0.0f, 1.0f));
    label->setScale(ZvItemDescription::LABEL_SCALE);
    return label;
}

/// Lays the effect pieces out left to right at `fit` times their normal size, a piece that
/// would cross `width` starting the next line; returns the height used.
float layPieces(const std::vector<lark::LabelBMFont*>& pieces, float width, float fit) {
    const float scale = ZvItemDescription::LABEL_SCALE * fit;
    lark::Vec2 at(0.0f, 0.0f);
    for (lark::LabelBMFont* piece : pieces) {
        const float pieceWidth = piece->getContentSize().width * scale;
        // The first piece of a line never wraps, so one wider than the box stays put instead of
        // leaving an empty line.
        if (at.x > 0.0f && at.x + pieceWidth > width) {
            at = lark::Vec2(0.0f, at.y - ZvItemDescription::LINE_STEP * fit);
        }
        piece->setScale(scale);
        piece->setPosition(at);
        at.x += pieceWidth + ZvItemDescription::PIECE_GAP * fit;
    }
    // The vertical position is zero or negative, so subtracting it adds the earlier lines: two
    // lines at full size use 26 + 26 = 52.
    return pieces.empty() ? 0.0f : ZvItemDescription::LINE_STEP * fit - at.y;
}

}  // namespace

void ZvItemDescription::fill(const ZvCatalog& catalog, StringTable& texts, int itemId,
                             lark::Node* node, float width, int language, float height) {
    const ZvPropsItemInfo* item = catalog.getPropsInfo(itemId);
    if (!item || !node) {
        return;
    }
    if (item->type != 1 || item->effect.empty()) {
        // Wrapping is measured before scaling, hence the division: a width of 200 wraps at 250,
        // which is 200 again at scale 0.8.
        lark::LabelBMFont* label = topLeftLabel(item->getItemInfo(language), width / LABEL_SCALE);
        if (height > 0.0f) {
            label->shrinkToFit(width, height, LABEL_SCALE, LABEL_SCALE * MIN_FIT);
        }
        label->setPosition(lark::Vec2(0.0f, 0.0f));
        node->addChild(label);
        return;
    }
    ZvRefList<ZvPropsCmdItem> commands;
    ZvCatalogParser::getItemCmdList(item->effect, commands);
    std::vector<lark::LabelBMFont*> pieces;
    for (const ZvPropsCmdItem* command : commands) {
        const EffectText* effect = effectTextOf(command->cmd);
        if (!effect) {
            continue;  // "dbl" and the usable items' words have no description
        }
        lark::LabelBMFont* label =
            topLeftLabel(effect->formatted ? texts.getFormattedRC(effect->key, {command->value1})
                                           : texts.getRC(effect->key),
                         0.0f);
        label->setColor(effect->color);
        node->addChild(label);
        // These are plain pointers; the node owns the labels from addChild on.
        pieces.push_back(label);
    }
    // Smaller steps until the pieces fit the box's height (a single piece wider than the box
    // shrinks too).
    for (float fit = 1.0f;; fit -= 0.1f) {
        const float used = layPieces(pieces, width, fit);
        bool wide = std::any_of(pieces.begin(), pieces.end(), [width](lark::LabelBMFont* p) {
            return p->getContentSize().width * p->getScale() > width;
        });
        // Without a height limit the first pass is final. The 0.01 margin absorbs rounding from
        // the repeated subtraction, so the loop stops at about 0.6 even if the pieces still do not
        // fit.
        if (height <= 0.0f || fit <= MIN_FIT + 0.01f || (used <= height && !wide)) {
            break;
        }
    }
}
