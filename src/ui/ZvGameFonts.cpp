/*
 * Creates the labels for the game's texts and figures, fixing the font, ink colour and digit cells
 * in one place so that callers pass only the content and layout.
 */
#include "ui/ZvGameFonts.h"

#include "engine/text/LabelAtlas.h"
#include "engine/text/LabelBMFont.h"

lark::LabelBMFont* ZvGameFonts::createLabel(const std::string& text, float width,
                                            lark::TextHAlignment alignment) {
    return lark::LabelBMFont::create(text, TEXT_FONT, width, alignment);
}

lark::LabelBMFont* ZvGameFonts::createInkLabel(const std::string& text, float width,
                                               lark::TextHAlignment alignment) {
    lark::LabelBMFont* label = createLabel(text, width, alignment);
    label->setColor(INK_COLOR);
    return label;
}

lark::LabelAtlas* ZvGameFonts::createNumberLabel(const std::string& text) {
    // The cells are 20 points wide although the picture's name says 18.
    return lark::LabelAtlas::create(text, NUMBER_PICTURE, 20, 24, '0');
}

lark::LabelAtlas* ZvGameFonts::createNumberLabel(int value) {
    // The value goes through its decimal text, so 120 becomes "120" and is drawn just as the
    // string form would draw it.
    return createNumberLabel(std::to_string(value));
}
