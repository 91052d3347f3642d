/*
 * Renders text with SDL_ttf into a texture that the sprite base class shows. Opened fonts live in
 * one process-wide table, shared by labels with the same file and rounded size. Setting the string
 * stores it and renders at once, so initFont has to run first. renderText leaves the stored string
 * alone, which lets a subclass show something else in its place.
 */
#include "engine/text/LabelTTF.h"

#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <utility>

#include "engine/base/MissingAssets.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"

namespace lark {

namespace {

/// Opened fonts by file and pixel size, kept for the life of the process and closed at its end.
struct OpenFonts {
    std::map<std::pair<std::string, int>, TTF_Font*> byFileAndSize;
    ~OpenFonts() {
        // Fonts must be closed before TTF_Quit shuts the library down.
        for (auto& [key, font] : byFileAndSize) {
            TTF_CloseFont(font);
        }
        if (TTF_WasInit()) {
            TTF_Quit();
        }
    }
};

/// A font that could not be opened is not remembered: it is looked for again next time (the
/// search paths may have changed since).
TTF_Font* openFont(const std::string& file, int size) {
    static OpenFonts open;
    auto& fonts = open.byFileAndSize;
    auto key = std::make_pair(file, size);
    if (auto found = fonts.find(key); found != fonts.end()) {
        return found->second;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        return nullptr;
    }
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size);
    if (!font) {
        MissingAssets::getInstance().report(file);
        return nullptr;
    }
    return fonts[key] = font;
}

int ttfAlignment(TextHAlignment alignment) {
    switch (alignment) {
        case TextHAlignment::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextHAlignment::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextHAlignment::Left:
            break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontFile, float fontSize,
                           float wrapWidth, TextHAlignment alignment) {
    auto* label = new LabelTTF();
    label->autorelease();
    label->initFont(fontFile, fontSize, wrapWidth, alignment);
    label->setString(text);
    return label;
}

void LabelTTF::initFont(const std::string& fontFile, float fontSize, float wrapWidth,
                        TextHAlignment alignment) {
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    wrapWidth_ = wrapWidth;
    alignment_ = alignment;
}

void LabelTTF::setString(const std::string& text) {
    text_ = text;
    renderText(text_);
}

void LabelTTF::renderText(const std::string& shown) {
    // Rounds to a whole size of at least 1: 12.5 opens the font at 13.
    TTF_Font* font = openFont(fontFile_, std::max(1, int(std::lround(fontSize_))));
    if (!font || shown.empty()) {
        setTexture(static_cast<Texture2D*>(nullptr));
        // An empty text keeps the font's line height with no width; without a font the height is 0
        // too.
        setContentSize(Size(0, font ? float(TTF_FontLineSkip(font)) : 0.0f));
        return;
    }
    // The alignment is stored in the shared font, so it is set before each render; another label
    // may have left its own there.
    TTF_SetFontWrappedAlign(font, ttfAlignment(alignment_));
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), white, Uint32(std::lround(wrapWidth_)));
    // The converted surface is a separate copy, so the rendered one can be freed whether or not
    // the conversion worked.
    SDL_Surface* rgba =
        rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    SDL_FreeSurface(rendered);
    if (!rgba) {
        setTexture(static_cast<Texture2D*>(nullptr));
        return;
    }
    // Rows are copied one at a time because the surface's pitch may exceed width times 4; the
    // texture gets them packed, without padding.
    std::vector<uint8_t> pixels(size_t(rgba->w) * size_t(rgba->h) * 4);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int row = 0; row < rgba->h; ++row) {
        std::copy_n(src + size_t(row) * size_t(rgba->pitch), size_t(rgba->w) * 4,
                    pixels.begin() + ptrdiff_t(size_t(row) * size_t(rgba->w) * 4));
    }
    Texture2D* texture = Texture2D::createWithStraightPixels(rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    setTexture(texture);
}

}  // namespace lark
