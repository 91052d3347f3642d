/*
 * Checks that particle definitions are read from property lists into typed fields, and that faulty
 * ones are refused with errors that name the key. The tests start from a smallest valid map and
 * change one thing at a time, so an error can be traced to that change; only the first test goes
 * all the way from XML text through the plist reader. Errors are collected in a vector owned by
 * the caller, which the tests clear before they use it again. Colour strings are also tested on
 * their own.
 */
#include "engine/particle/ParticleDefinition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/PlistReader.h"

namespace {

using namespace lark;

// The smallest valid definition; cases add or replace keys.
ValueMap minimal() {
    // There is no emit_rate, so the burst is all that this definition emits; setting it to 0 is
    // enough to make the "nothing to emit" case. Likewise, sprite_frame is its one picture.
    return ValueMap{{"particles_format", 1},
                    {"sprite_frame", "pt_dot.png"},
                    {"max_particles", 20},
                    {"burst", 5},
                    {"life", 0.5}};
}

bool hasErrorStartingWith(const std::vector<std::string>& errors, const std::string& prefix) {
    for (const std::string& e : errors) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test that does not scan the rest of the text.
        if (e.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

TEST(ParticleDefinition, ReadsEveryKeyOfAPlistFile) {
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>particles_format</key><integer>1</integer>
  <key>texture</key><string>particles/pt_spark.png</string>
  <key>blend</key><string>additive</string>
  <key>positions</key><string>local</string>
  <key>max_particles</key><integer>64</integer>
  <key>emit_rate</key><real>30</real>
  <key>burst</key><integer>12</integer>
  <key>duration</key><real>-1</real>
  <key>life</key><real>0.8</real><key>life_spread</key><real>0.2</real>
  <key>size_start</key><real>10</real><key>size_start_spread</key><real>2</real>
  <key>size_end</key><real>4</real><key>size_end_spread</key><real>1</real>
  <key>color_start</key><string>#F7C548FF</string>
  <key>color_end</key><string>#E05D52</string>
  <key>speed</key><real>120</real><key>speed_spread</key><real>30</real>
  <key>angle</key><real>90</real><key>angle_spread</key><real>45</real>
  <key>gravity_x</key><real>5</real><key>gravity_y</key><integer>-300</integer>
  <key>radial_accel</key><real>-10</real><key>radial_accel_spread</key><real>3</real>
  <key>tangential_accel</key><real>7</real><key>tangential_accel_spread</key><real>1</real>
  <key>spin_start</key><real>15</real><key>spin_start_spread</key><real>5</real>
  <key>spin_end</key><real>180</real><key>spin_end_spread</key><real>20</real>
  <key>source_spread_x</key><real>6</real><key>source_spread_y</key><real>3</real>
</dict></plist>)";
    ParticleDefinition d;
    std::vector<std::string> errors;
    // The message guards against an empty list, since a parse that failed without giving an error
    // would otherwise index past its end.
    ASSERT_TRUE(ParticleDefinition::parse(PlistReader::parse(xml).asValueMap(), d, errors))
        << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(d.texture, "particles/pt_spark.png");
    // Only one of the two picture keys may be given, so the other field stays empty.
    EXPECT_TRUE(d.spriteFrame.empty());
    EXPECT_EQ(d.blend, ParticleDefinition::Blend::Additive);
    EXPECT_EQ(d.space, ParticleDefinition::Space::Local);
    EXPECT_EQ(d.maxParticles, 64);
    EXPECT_EQ(d.burst, 12);
    EXPECT_FLOAT_EQ(d.emitRate, 30);
    // A duration of -1 is valid, and what counts here is that it stays negative.
    EXPECT_LT(d.duration, 0);
    EXPECT_FLOAT_EQ(d.life.base, 0.8f);
    EXPECT_FLOAT_EQ(d.life.spread, 0.2f);
    EXPECT_FLOAT_EQ(d.startSize.spread, 2);
    EXPECT_FLOAT_EQ(d.endSize.base, 4);
    // Each pair of hex digits is scaled to the range 0 to 1: F7 is 247, and 247 / 255 is about
    // 0.969.
    EXPECT_FLOAT_EQ(d.startColor.r, 0xF7 / 255.0f);
    EXPECT_FLOAT_EQ(d.startColor.a, 1.0f);
    EXPECT_FLOAT_EQ(d.endColor.g, 0x5D / 255.0f);
    EXPECT_FLOAT_EQ(d.endColor.a, 1.0f);  // "#RRGGBB" is opaque
    EXPECT_FLOAT_EQ(d.angle.base, 90);
    EXPECT_FLOAT_EQ(d.gravity.y, -300);  // an integer is a number too
    EXPECT_FLOAT_EQ(d.radialAccel.base, -10);
    EXPECT_FLOAT_EQ(d.tangentialAccel.spread, 1);
    EXPECT_FLOAT_EQ(d.endSpin.base, 180);
    // Two separate keys fill the x and y of one vector.
    EXPECT_EQ(d.sourceSpread, Vec2(6, 3));
}

TEST(ParticleDefinition, NamesEachFault) {
    // Changes add or replace keys of the minimal map, and removed keys are erased from it. The
    // error is only the start of the expected message, so details after it may change.
    struct Case {
        const char* what;
        ValueMap changes;
        std::vector<std::string> removed;
        std::string error;
    };
    // Kinds are checked and not converted: true is refused as a number, although a Value would
    // read it as 1. The limits are tested at their edges where it matters: max_particles of 0
    // fails because 1 is the least, and a life_spread of 0.5 fails because it equals the minimal
    // life of 0.5.
    const std::vector<Case> cases = {
        {"a misspelt key", {{"lifetime", 1.0}}, {}, "lifetime: unknown key"},
        {"a number as text", {{"speed", "fast"}}, {}, "speed: must be a number"},
        {"a boolean number", {{"gravity_y", true}}, {}, "gravity_y: must be a number"},
        {"a real count", {{"burst", 2.5}}, {}, "burst: must be an integer"},
        {"a pool too large", {{"max_particles", 20000}}, {}, "max_particles: 20000 is outside"},
        {"an empty pool", {{"max_particles", 0}}, {}, "max_particles: must be at least 1"},
        {"a negative size", {{"size_end", -1.0}}, {}, "size_end: -1"},
        {"an unknown blend", {{"blend", "screen"}}, {}, "blend: \"screen\" is neither"},
        {"an unknown space", {{"positions", "screen"}}, {}, "positions: \"screen\" is neither"},
        {"a bad colour", {{"color_end", "#12345"}}, {}, "color_end: \"#12345\" is not"},
        {"a colour as number", {{"color_start", 7}}, {}, "color_start: must be a string"},
        {"two pictures", {{"texture", "a.png"}}, {}, "exactly one of texture and sprite_frame"},
        {"no picture", {}, {"sprite_frame"}, "exactly one of texture and sprite_frame"},
        {"nothing to emit", {{"burst", 0}}, {}, "nothing to emit"},
        {"no life", {}, {"life"}, "life: must be given"},
        {"a spread as long as life", {{"life_spread", 0.5}}, {}, "life_spread: must be smaller"},
    };
    for (const Case& c : cases) {
        // A fresh map for each case keeps one case's fault out of the next.
        ValueMap map = minimal();
        for (const std::string& key : c.removed) {
            map.erase(key);
        }
        for (const auto& [key, value] : c.changes) {
            map[key] = value;
        }
        ParticleDefinition d;
        std::vector<std::string> errors;
        EXPECT_FALSE(ParticleDefinition::parse(map, d, errors)) << c.what;
        // Looks through all errors, as one change may cause more than one and their order is not
        // what is tested.
        EXPECT_TRUE(hasErrorStartingWith(errors, c.error))
            << c.what << ": got " << (errors.empty() ? "no error" : errors[0]);
    }
}

TEST(ParticleDefinition, OtherFilesAreRefusedWithOneReason) {
    std::vector<std::string> errors;
    ParticleDefinition d;
    // A sheet or a string table is a plist too; its keys are not listed one by one.
    EXPECT_FALSE(ParticleDefinition::parse(ValueMap{{"frames", ValueMap{}}}, d, errors));
    // Exactly one error, and here the whole text is compared.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "not a particle definition: no particles_format");

    errors.clear();
    ValueMap newer = minimal();
    // All other keys are valid, so the format number alone causes the refusal.
    newer["particles_format"] = 2;
    EXPECT_FALSE(ParticleDefinition::parse(newer, d, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "particles_format 2 is not 1");

    errors.clear();
    // The minimal map passes by itself, which the cases with a single fault rely on. The same
    // definition object is used again after two refused parses.
    EXPECT_TRUE(ParticleDefinition::parse(minimal(), d, errors));
    EXPECT_TRUE(errors.empty());
}

TEST(ParticleDefinition, ColoursTakeSixOrEightHexDigits) {
    Color4F c;
    EXPECT_TRUE(ParticleDefinition::parseColor("#ff000080", c));
    // The last pair is the alpha: hex 80 is 128, so it comes out as 128 / 255, about 0.502.
    EXPECT_EQ(c, (Color4F{1.0f, 0.0f, 0.0f, 128 / 255.0f}));
    // In order: no leading #, four digits, letters that are not hex, nine digits, and nothing at
    // all.
    for (const char* bad : {"ff0000", "#ff00", "#ff00zz", "#ff0000801", ""}) {
        EXPECT_FALSE(ParticleDefinition::parseColor(bad, c)) << bad;
    }
}

}  // namespace
