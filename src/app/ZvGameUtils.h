// Static helpers used across the game: its random numbers, status ratios, player-name
// cleaning, button decoration, frame animations from numbered sprite frames and white
// silhouettes of sprites.
#pragma once

#include <string>

namespace lark {
class Animation;
class Node;
class Sprite;
}  // namespace lark

class ZvGameUtils {
  public:
    ZvGameUtils() = default;
    virtual ~ZvGameUtils() = default;

    /// Seeds lrand48 from the time of day, once at launch.
    static void initRandomSeed();
    /// Seeds lrand48 with a given seed (reproducible runs).
    static void setRandomSeed(long seed);
    /// The seed last given to the generator.
    static long getRandomSeed();

    /// An integer from a to b inclusive.
    static int getRandomInt(int a, int b);
    /// True with about `percent` percent probability.
    static bool getRandomBool(float percent);
    /// value / 100, clamped to 0..1.
    static float getStatRatio(float value);
    /// The most characters of a player name, as typed, saved or read from the leaderboard.
    static constexpr size_t MAX_NAME_LENGTH = 8;
    /// The name of a player who never gave one.
    static constexpr const char* DEFAULT_PLAYER_NAME = "Player";
    /// At most MAX_NAME_LENGTH ASCII letters and digits from the first 16 bytes; "Player" if
    /// none.
    static std::string checkPlayerName(const std::string& name);
    /// The first `maxChars` UTF-8 characters of a text.
    static std::string firstCharacters(const std::string& text, size_t maxChars);
    /// A player name from the save or the leaderboard as it may be shown: without control
    /// characters (C0, DEL, C1: a line break would spill over the rows beside it), then cut to
    /// MAX_NAME_LENGTH characters.
    static std::string shownName(const std::string& name);

    /// One picture centred on the button.
    static lark::Sprite* createBtnText(lark::Node* button, const char* frameName);
    /// An icon and a text side by side, the pair centred on the button, `gap` apart.
    static void createBtnIconAndText(lark::Node* button, const char* iconFrame,
                                     const char* textFrame, float gap);
    /// A picture and an existing content node as one centred row [picture, gap, content].
    static lark::Sprite* createBtnView(lark::Node* button, const char* frameName,
                                       lark::Node* content, float gap);

    /// Frames named by printf(format, i, first + count) for i = first .. first + count - 1.
    static lark::Animation* createAnimat(const char* format, int first, int count, float delay,
                                         int loops);

    /// A new sprite holding the white silhouette of `sprite` (white where it is opaque). The
    /// given sprite is left centred in its own size with an additive (one, one) blend.
    static lark::Sprite* getColorSprite(lark::Sprite* sprite);
};
