/*
 * Draws the game's random numbers from the process-wide lrand48 sequence, cleans player names, and
 * builds small pieces of scene: button decoration, numbered-frame animations and silhouettes. The
 * integer and percentage draws read the same sequence, so for a given seed the order of calls
 * decides the results, and other users of lrand48 shift them too. The name helpers work on bytes:
 * one keeps ASCII letters and digits, the other drops control characters and cuts between UTF-8
 * characters. The button helpers place their children by the button's content size at the time of
 * the call.
 */
#include "app/ZvGameUtils.h"

#include <sys/time.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/action/Animation.h"
#include "engine/base/Log.h"
#include "engine/base/MissingAssets.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {
long currentSeed = 0;

bool isAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Animation name patterns may come from data files; only integer conversions (at most two)
// are let through to printf, so a stray "%s" can never read memory it should not.
bool isIntegerOnlyFormat(const char* format) {
    // Flags and a width are skipped, so "run_%04d.png" counts as one conversion. A precision, a
    // "*" width, a length modifier as in "%ld" or a lone "%" at the end is refused, and "%%"
    // passes as plain text.
    int conversions = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            continue;
        }
        ++p;
        if (*p == '%') {
            continue;
        }
        while (*p && std::strchr("-+ #0", *p)) {
            ++p;
        }
        while (*p && std::isdigit(static_cast<unsigned char>(*p))) {
            ++p;
        }
        if (!*p || !std::strchr("diuxXo", *p)) {
            return false;
        }
        ++conversions;
    }
    // createAnimat passes two int arguments, so a third conversion would read one that is not
    // there.
    return conversions <= 2;
}
}  // namespace

void ZvGameUtils::initRandomSeed() {
    timeval now{};
    gettimeofday(&now, nullptr);
    // s * 1000 + u / 1000 in 32-bit signed arithmetic: it wraps, as the seed always has.
    uint32_t wrapped = uint32_t(now.tv_sec) * 1000u + uint32_t(now.tv_usec / 1000);
    // The step through int32_t keeps the sign of the wrapped value where long is wider: 0xFFFFFFFF
    // becomes the seed -1.
    setRandomSeed(long(int32_t(wrapped)));
}

void ZvGameUtils::setRandomSeed(long seed) {
    currentSeed = seed;
    srand48(seed);
}

long ZvGameUtils::getRandomSeed() {
    return currentSeed;
}

// Scales a draw to r in 0..1 and truncates: for 1 to 6, r = 0.5 gives int(0.5 * 6 + 1) = 4.
int ZvGameUtils::getRandomInt(int a, int b) {
    float r = float(lrand48()) * (1.0f / 2147483648.0f);
    int result = int(r * float(b - a + 1) + float(a));
    // The largest draws round r up to 1.0, which would give b + 1; such a draw gives b.
    if (a <= b && result > b) {
        result = b;
    }
    return result;
}

bool ZvGameUtils::getRandomBool(float percent) {
    // k takes 10002 values, 0 to 10001, and the comparison is strict: 0 percent is never true, 25
    // percent is true for k = 0 to 2499.
    int k = getRandomInt(0, 10001);
    return float(k) / 100.0f < percent;
}

float ZvGameUtils::getStatRatio(float value) {
    float r = value / 100.0f;
    if (r < 0.0f) {
        return 0.0f;
    }
    if (r > 1.0f) {
        return 1.0f;
    }
    return r;
}

std::string ZvGameUtils::checkPlayerName(const std::string& name) {
    std::string kept;
    // Two limits apply, 16 bytes read and 8 kept, so a name with 16 bytes of punctuation in front
    // becomes the default even if letters follow.
    for (size_t i = 0; i < name.size() && i < 16 && kept.size() < MAX_NAME_LENGTH; ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        if (c == 0) {
            break;
        }
        if (isAsciiAlnum(c)) {
            kept += char(c);
        }
    }
    return kept.empty() ? DEFAULT_PLAYER_NAME : kept;
}

std::string ZvGameUtils::firstCharacters(const std::string& text, size_t maxChars) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes have the form 10xxxxxx; the others start a character. The cut falls
        // at the start of the first unwanted character, so none is split: with maxChars 2, the
        // bytes 61 C3 A9 62 are cut before 62.
        bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (startsCharacter && count++ == maxChars) {
            return text.substr(0, i);
        }
    }
    return text;
}

std::string ZvGameUtils::shownName(const std::string& name) {
    std::string kept;
    for (size_t i = 0; i < name.size(); ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        // U+0080..U+009F are the two bytes C2 80..C2 9F in UTF-8.
        bool c1 = c == 0xC2 && i + 1 < name.size() &&
                  static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                  static_cast<unsigned char>(name[i + 1]) <= 0x9F;
        if (c1) {
            // Skips the second byte as well; left alone it would be a continuation byte without
            // its lead.
            ++i;
        } else if (c >= 0x20 && c != 0x7F) {
            kept += name[i];
        }
    }
    // Cutting after the removal keeps dropped control characters from using up the length.
    return firstCharacters(kept, MAX_NAME_LENGTH);
}

lark::Sprite* ZvGameUtils::createBtnText(lark::Node* button, const char* frameName) {
    lark::Sprite* text = lark::Sprite::createWithSpriteFrameName(frameName);
    const lark::Size& size = button->getContentSize();
    text->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    text->setPosition(size.width / 2, size.height / 2);
    button->addChild(text);
    return text;
}

void ZvGameUtils::createBtnIconAndText(lark::Node* button, const char* iconFrame,
                                       const char* textFrame, float gap) {
    lark::Sprite* icon = lark::Sprite::createWithSpriteFrameName(iconFrame);
    lark::Sprite* text = lark::Sprite::createWithSpriteFrameName(textFrame);
    const lark::Size& size = button->getContentSize();
    float iconWidth = icon->getContentSize().width;
    float textWidth = text->getContentSize().width;
    // For a button 200 wide, an icon of 40, a text of 90 and a gap of 10, left is 30 and the text
    // runs from 80 to 170, leaving 30 on both sides.
    float left = (size.width - (iconWidth + textWidth + gap)) / 2;
    icon->setAnchorPoint(lark::Vec2(0.0f, 0.5f));
    text->setAnchorPoint(lark::Vec2(0.0f, 0.5f));
    icon->setPosition(left, size.height / 2);
    text->setPosition(left + iconWidth + gap, size.height / 2);
    button->addChild(icon);
    button->addChild(text);
}

lark::Sprite* ZvGameUtils::createBtnView(lark::Node* button, const char* frameName,
                                         lark::Node* content, float gap) {
    lark::Sprite* picture = lark::Sprite::createWithSpriteFrameName(frameName);
    const lark::Size& size = button->getContentSize();
    float pictureWidth = picture->getContentSize().width;
    // The content's own width cancels out of its centre. With a button of 200, a picture of 40, a
    // gap of 10 and a content of 90, the centre is 125, and the picture ends at 125 - 45 - 10 = 70
    // and begins at 30.
    float contentCentre = (size.width + pictureWidth + gap) / 2;
    content->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    content->setPosition(contentCentre, size.height / 2);
    picture->setAnchorPoint(lark::Vec2(1.0f, 0.5f));
    picture->setPosition(contentCentre - content->getContentSize().width / 2 - gap,
                         size.height / 2);
    button->addChild(picture);
    button->addChild(content);
    return picture;
}

lark::Animation* ZvGameUtils::createAnimat(const char* format, int first, int count, float delay,
                                           int loops) {
    lark::Animation* animation = lark::Animation::create();
    animation->setDelayPerUnit(delay);
    // Zero or negative counts become 1 before the cast, which would turn -1 into a huge unsigned
    // number.
    animation->setLoops(unsigned(loops > 0 ? loops : 1));
    if (!format || !isIntegerOnlyFormat(format)) {
        lark::log("createAnimat: refused frame name pattern \"%s\"", format ? format : "");
        return animation;
    }
    lark::SpriteFrameCache* cache = lark::SpriteFrameCache::getInstance();
    for (int i = first; i < first + count; ++i) {
        char name[256];
        // "run_%d_%d.png" with first 1 and count 3 gives run_1_4.png to run_3_4.png. A pattern
        // with one conversion uses i and ignores the other argument.
        std::snprintf(name, sizeof name, format, i, first + count);
        if (lark::SpriteFrame* frame = cache->getSpriteFrameByName(name)) {
            animation->addSpriteFrame(frame);
        } else {
            // A missing frame is reported and left out, so the animation gets shorter but the
            // remaining frames keep their order.
            lark::MissingAssets::getInstance().report(name);
        }
    }
    return animation;
}

lark::Sprite* ZvGameUtils::getColorSprite(lark::Sprite* sprite) {
    if (!sprite) {
        return nullptr;
    }
    const lark::Size size = sprite->getContentSize();
    // Rounding up keeps a fractional last column or row on the canvas.
    const int width = int(std::ceil(size.width));
    const int height = int(std::ceil(size.height));
    lark::RenderTexture* canvas = lark::RenderTexture::create(width, height);
    if (!canvas) {
        return lark::Sprite::create();
    }
    const lark::Vec2 centre(float(width) * 0.5f, float(height) * 0.5f);
    sprite->setPosition(centre);
    // Added to a canvas cleared to zero, the sprite's colour and alpha are stored unchanged.
    sprite->setBlendFunc({lark::BlendFactor::One, lark::BlendFactor::One});
    // The white square keeps the colour only where the sprite left alpha behind.
    lark::Sprite* white = lark::Sprite::create("tx_blank_100.png");
    // The extra 10 makes the square overlap the longer side: a 60 by 40 sprite gives a scale of
    // 0.7.
    white->setScale((float(std::max(width, height)) + 10.0f) / 100.0f);
    white->setPosition(centre);
    white->setBlendFunc({lark::BlendFactor::DstAlpha, lark::BlendFactor::Zero});

    canvas->beginWithClear(0, 0, 0, 0);
    // The sprite has to be drawn first, because the white square's blend multiplies by the alpha
    // already on the canvas.
    sprite->visit(canvas->getRenderer(), lark::AffineTransform::IDENTITY);
    white->visit(canvas->getRenderer(), lark::AffineTransform::IDENTITY);
    canvas->end();

    lark::Sprite* silhouette = lark::Sprite::createWithTexture(canvas->getTexture());
    silhouette->setFlippedY(true);
    return silhouette;
}
