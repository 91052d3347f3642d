#include "data/ZvItemDescription.h"

#include <string>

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

const EffectText* effectTextOf(const std::string& word) {
    for (const EffectText& text : EFFECT_TEXTS) {
        if (word == text.word) {
            return &text;
        }
    }
    return nullptr;
}

lark::LabelBMFont* topLeftLabel(const std::string& text, float wrapWidth) {
    lark::LabelBMFont* label = lark::LabelBMFont::create(text, ZvToastBoard::FONT, wrapWidth);
    label->setAnchorPoint(lark::Vec2(0.0f, 1.0f));
    label->setScale(ZvItemDescription::LABEL_SCALE);
    return label;
}

}  // namespace

void ZvItemDescription::fill(const ZvCatalog& catalog, StringTable& texts, int itemId,
                             lark::Node* node, float width, int language) {
    const ZvPropsItemInfo* item = catalog.getPropsInfo(itemId);
    if (!item || !node) {
        return;
    }
    if (item->type != 1 || item->effect.empty()) {
        lark::LabelBMFont* label = topLeftLabel(item->getItemInfo(language), width / LABEL_SCALE);
        label->setPosition(lark::Vec2(0.0f, 0.0f));
        node->addChild(label);
        return;
    }
    ZvRefList<ZvPropsCmdItem> commands;
    ZvCatalogParser::getItemCmdList(item->effect, commands);
    lark::Vec2 at(0.0f, 0.0f);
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
        label->setPosition(at);
        node->addChild(label);
        at.x += label->getContentSize().width * LABEL_SCALE + PIECE_GAP;
        if (at.x >= width) {
            at = lark::Vec2(0.0f, at.y - LINE_STEP);
        }
    }
}
