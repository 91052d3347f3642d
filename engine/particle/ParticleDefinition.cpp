/*
 * Turns a dictionary of settings into a particle definition and collects a message for each fault
 * found, so an author can mend several at once. The parse loop offers a key first to TextKeys,
 * which handles strings, counts, choices and the format number, and then to the kNumbers table,
 * which pairs a key with its limits and its field. Once the loop is over, the format number
 * decides whether those messages are worth keeping, and checkWhole tests the rules that span
 * several keys. Faults travel through one shared error list, whose growth during the call decides
 * the result.
 */
#include "engine/particle/ParticleDefinition.h"

#include <cstdlib>
#include <limits>

namespace lark {

namespace {

using Def = ParticleDefinition;
// Stands for "no limit" in the table; its negative is the lowest finite float, so such rows accept
// both signs.
constexpr float kHuge = std::numeric_limits<float>::max();

// A number key: where it goes and what it may hold.
struct NumberKey {
    const char* key;
    // Both limits are inclusive: an angle_spread of 360 passes, 360.5 is refused.
    float min;
    float max;
    // A function pointer rather than a member pointer, because many rows reach into a nested
    // member such as life.spread; the captureless lambdas in the table convert to it.
    float& (*field)(Def&);
};

// clang-format off
const NumberKey kNumbers[] = {
    {"emit_rate", 0.0f, 100000.0f, [](Def& d) -> float& { return d.emitRate; }},
    {"duration", -1.0f, kHuge, [](Def& d) -> float& { return d.duration; }},
    {"life", 0.001f, 3600.0f, [](Def& d) -> float& { return d.life.base; }},
    {"life_spread", 0.0f, 3600.0f, [](Def& d) -> float& { return d.life.spread; }},
    {"size_start", 0.0f, kHuge, [](Def& d) -> float& { return d.startSize.base; }},
    {"size_start_spread", 0.0f, kHuge, [](Def& d) -> float& { return d.startSize.spread; }},
    {"size_end", 0.0f, kHuge, [](Def& d) -> float& { return d.endSize.base; }},
    {"size_end_spread", 0.0f, kHuge, [](Def& d) -> float& { return d.endSize.spread; }},
    {"speed", -kHuge, kHuge, [](Def& d) -> float& { return d.speed.base; }},
    {"speed_spread", 0.0f, kHuge, [](Def& d) -> float& { return d.speed.spread; }},
    {"angle", -kHuge, kHuge, [](Def& d) -> float& { return d.angle.base; }},
    {"angle_spread", 0.0f, 360.0f, [](Def& d) -> float& { return d.angle.spread; }},
    {"gravity_x", -kHuge, kHuge, [](Def& d) -> float& { return d.gravity.x; }},
    {"gravity_y", -kHuge, kHuge, [](Def& d) -> float& { return d.gravity.y; }},
    {"radial_accel", -kHuge, kHuge, [](Def& d) -> float& { return d.radialAccel.base; }},
    {"radial_accel_spread", 0.0f, kHuge, [](Def& d) -> float& { return d.radialAccel.spread; }},
    {"tangential_accel", -kHuge, kHuge, [](Def& d) -> float& { return d.tangentialAccel.base; }},
    {"tangential_accel_spread", 0.0f, kHuge,
     [](Def& d) -> float& { return d.tangentialAccel.spread; }},
    {"spin_start", -kHuge, kHuge, [](Def& d) -> float& { return d.startSpin.base; }},
    {"spin_start_spread", 0.0f, kHuge, [](Def& d) -> float& { return d.startSpin.spread; }},
    {"spin_end", -kHuge, kHuge, [](Def& d) -> float& { return d.endSpin.base; }},
    {"spin_end_spread", 0.0f, kHuge, [](Def& d) -> float& { return d.endSpin.spread; }},
    {"source_spread_x", 0.0f, kHuge, [](Def& d) -> float& { return d.sourceSpread.x; }},
    {"source_spread_y", 0.0f, kHuge, [](Def& d) -> float& { return d.sourceSpread.y; }},
};
// clang-format on

bool isNumber(const Value& v) {
    // Text that merely looks like a number, such as "5" stored as a string, does not count.
    return v.getType() == Value::Type::INTEGER || v.getType() == Value::Type::DOUBLE;
}

// Null means the key is in neither group, since parse asks TextKeys first; parse then reports it
// as unknown.
const NumberKey* findNumberKey(const std::string& key) {
    for (const NumberKey& k : kNumbers) {
        if (key == k.key) {
            return &k;
        }
    }
    return nullptr;
}

// Gives 0 to 15 for a digit in either case, or -1, which parseColor tests before it combines two
// digits.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads the keys that are not plain numbers; false when `key` is none of them.
class TextKeys {
  public:
    // Keeps references, so the definition and the error list must outlive this object; parse holds
    // all three for one call.
    TextKeys(Def& out, std::vector<std::string>& errors) : out_(out), errors_(errors) {}

    // True means the key was recognised, even if its value was bad and a fault was recorded.
    // Returning false there would make parse report the same key a second time as unknown.
    bool read(const std::string& key, const Value& value) {
        if (key == "particles_format") {
            // A format of the wrong type becomes -1, which keeps it apart from the 0 that stands
            // for a missing key.
            format_ = isNumber(value) ? value.asInt() : -1;
            return true;
        }
        if (key == "max_particles" || key == "burst") {
            readCount(key, value, key == "burst" ? out_.burst : out_.maxParticles);
            return true;
        }
        if (key == "texture" || key == "sprite_frame") {
            if (expectString(key, value)) {
                (key == "texture" ? out_.texture : out_.spriteFrame) = value.asString();
            }
            return true;
        }
        if (key == "color_start" || key == "color_end") {
            Color4F& color = key == "color_start" ? out_.startColor : out_.endColor;
            // A colour that cannot be read leaves the field at its default, because parseColor
            // writes its result only on success.
            if (expectString(key, value) && !Def::parseColor(value.asString(), color)) {
                errors_.push_back(key + ": \"" + value.asString() + "\" is not #RRGGBB[AA]");
            }
            return true;
        }
        if (key == "blend") {
            readChoice(key, value, "normal", "additive", [this](bool first) {
                out_.blend = first ? Def::Blend::Normal : Def::Blend::Additive;
            });
            return true;
        }
        if (key == "positions") {
            readChoice(key, value, "world", "local", [this](bool first) {
                out_.space = first ? Def::Space::World : Def::Space::Local;
            });
            return true;
        }
        return false;
    }

    int format() const { return format_; }

  private:
    bool expectString(const std::string& key, const Value& value) {
        if (value.getType() == Value::Type::STRING) {
            return true;
        }
        errors_.push_back(key + ": must be a string");
        return false;
    }

    // Stricter than the number table: a floating-point 100.0 is refused, as a count must be stored
    // as an integer. On a fault the field keeps its default.
    void readCount(const std::string& key, const Value& value, int& field) {
        if (value.getType() != Value::Type::INTEGER) {
            errors_.push_back(key + ": must be an integer");
            return;
        }
        // The range is tested in 64 bits before narrowing; 4294967297 cut to 32 bits first would
        // pass as 1.
        const int64_t n = value.asInt64();
        if (n < 0 || n > Def::MAX_POOL) {
            errors_.push_back(key + ": " + std::to_string(n) + " is outside 0 to " +
                              std::to_string(Def::MAX_POOL));
            return;
        }
        field = int(n);
    }

    // Passes true to `apply` for the first word and false for the second. Other text, including a
    // different case, is a fault and `apply` is not called.
    template <typename Apply>
    void readChoice(const std::string& key, const Value& value, const char* first,
                    const char* second, Apply apply) {
        if (!expectString(key, value)) {
            return;
        }
        const std::string text = value.asString();
        if (text == first || text == second) {
            apply(text == first);
        } else {
            errors_.push_back(key + ": \"" + text + "\" is neither \"" + first + "\" nor \"" +
                              second + "\"");
        }
    }

    Def& out_;
    std::vector<std::string>& errors_;
    int format_ = 0;
};

// Holds the rules that no single key can show. It must run after the loop, since the keys of one
// rule may arrive in any order.
void checkWhole(const Def& d, std::vector<std::string>& errors) {
    // Equal emptiness means both names are given or neither is; either way there is no single
    // picture to use.
    if (d.texture.empty() == d.spriteFrame.empty()) {
        errors.push_back("exactly one of texture and sprite_frame must name the picture");
    }
    if (d.maxParticles < 1) {
        errors.push_back("max_particles: must be at least 1");
    }
    if (d.emitRate <= 0.0f && d.burst == 0) {
        errors.push_back("nothing to emit: both emit_rate and burst are 0");
    }
    // The table already refuses a life below 0.001, so 0 here means that the key was absent or its
    // value was rejected.
    if (d.life.base <= 0.0f) {
        errors.push_back("life: must be given, above 0");
    } else if (d.life.spread >= d.life.base) {
        // With life 2 and spread 2 the lowest draw would be 0, a particle dead at birth.
        errors.push_back("life_spread: must be smaller than life");
    }
}

}  // namespace

bool ParticleDefinition::parseColor(const std::string& text, Color4F& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return false;
    }
    // Alpha starts at 1, so the six-digit form is opaque.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Steps over the '#' and takes two digits per channel: "#FF8000" gives 255, 128 and 0, stored
    // as 1.0, about 0.502 and 0.0. The length test above guarantees that each pair is complete.
    for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        const int hi = hexDigit(text[i]);
        const int lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        channels[c] = float(hi * 16 + lo) / 255.0f;
    }
    // Written only after each digit has been checked, so a failed call leaves the caller's colour
    // as it was.
    out = Color4F{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Messages are added to whatever `errors` already holds, and `out` is reset first. After a false
// result `out` may be partly filled and should not be used.
bool ParticleDefinition::parse(const ValueMap& map, ParticleDefinition& out,
                               std::vector<std::string>& errors) {
    // Success is judged by growth from this size, so faults from an earlier call with the same
    // list do not fail this one.
    const size_t before = errors.size();
    out = ParticleDefinition();
    TextKeys text(out, errors);
    for (const auto& [key, value] : map) {
        if (text.read(key, value)) {
            continue;
        }
        const NumberKey* number = findNumberKey(key);
        if (!number) {
            errors.push_back(key + ": unknown key");
        } else if (!isNumber(value)) {
            errors.push_back(key + ": must be a number");
        } else if (value.asFloat() < number->min || value.asFloat() > number->max) {
            errors.push_back(key + ": " + value.asString() + " is out of range");
        } else {
            number->field(out) = value.asFloat();
        }
    }
    if (text.format() != FORMAT) {
        // Not one of ours (or a newer one): the other faults would only be noise.
        errors.resize(before);
        // 0 is the value TextKeys starts with, so a file that states 0 gets the same message as
        // one without the key.
        errors.push_back(text.format() == 0 ? "not a particle definition: no particles_format"
                                            : "particles_format " + std::to_string(text.format()) +
                                                  " is not " + std::to_string(FORMAT));
        return false;
    }
    checkWhole(out, errors);
    return errors.size() == before;
}

}  // namespace lark
