// Particle definitions: a property list read as one, then an emitter made of it and run for a
// second of frames (its picture swapped for a frame name no sheet has, so nothing is opened).
#include "FuzzSupport.h"
#include "engine/particle/ParticleDefinition.h"
#include "engine/particle/ParticleEmitter.h"
#include "engine/platform/PlistReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lark::Value root = lark::PlistReader::parse(fuzz::asText(data, size));
    if (root.getType() != lark::Value::Type::MAP) {
        return 0;
    }
    lark::ParticleDefinition definition;
    std::vector<std::string> errors;
    if (lark::ParticleDefinition::parse(root.asValueMap(), definition, errors)) {
        definition.texture.clear();
        definition.spriteFrame = "fuzz.png";
        if (lark::ParticleEmitter* emitter = lark::ParticleEmitter::create(definition)) {
            for (int frame = 0; frame < 60; ++frame) {
                emitter->update(1.0f / 60);
            }
        }
    }
    fuzz::endFrame();
    return 0;
}
