/*
 * Builds a blend from its XML element and answers hit tests and delay queries on the result.
 * getBlendShapeInfoData reads the plain fields and sends the frame list through readFrames and
 * readShapes, which sort each shape by kind into the frame or into the blend's events. Special
 * delays stay as text until getSpecialDelays parses them. Later, checkCollide picks the frame by
 * number and leaves the shape tests to it.
 */
#include "roles/ZvBlendShapeInfo.h"

#include <tinyxml2.h>

#include "data/ZvCatalogParser.h"
#include "roles/ZvCollideBall.h"
#include "roles/ZvCollidePlg.h"
#include "roles/ZvXmlFields.h"

namespace {

using tinyxml2::XMLElement;
using F = ZvXmlFields;

ZvCollideShape* readPolygon(const XMLElement* shape) {
    auto* polygon = ZvCollidePlg::create();
    // Child elements may come in any order, and unknown ones are passed over. A polygon without
    // "pts" is still returned, with the points it was created with.
    for (const XMLElement* key = shape->FirstChildElement(); key; key = key->NextSiblingElement()) {
        std::string text;
        if (F::named(key, "tag")) {
            F::readInt(key, polygon->tag);
        } else if (F::named(key, "pts") && F::readText(key, text)) {
            // The points are one text, cut into pieces at '|'.
            polygon->setPoints(ZvCatalogParser::getPointArrayByStr(text, '|'));
        }
    }
    return polygon;
}

ZvCollideShape* readBall(const XMLElement* shape) {
    auto* ball = ZvCollideBall::create();
    for (const XMLElement* key = shape->FirstChildElement(); key; key = key->NextSiblingElement()) {
        if (F::named(key, "tag")) {
            F::readInt(key, ball->tag);
        } else if (F::named(key, "pos")) {
            F::readPoint(key, ball->center);
        } else if (F::named(key, "rad")) {
            F::readFloat(key, ball->radius);
        }
    }
    return ball;
}

ZvFrameEventInfo* readEvent(const XMLElement* shape, int frameIndex) {
    auto* event = ZvFrameEventInfo::create();
    // The event carries its frame's index because it goes into one list for the whole blend, not
    // into the frame.
    event->frameIndex = frameIndex;
    for (const XMLElement* key = shape->FirstChildElement(); key; key = key->NextSiblingElement()) {
        if (F::named(key, "pos")) {
            F::readPoint(key, event->pos);
        } else if (F::named(key, "event_cmd")) {
            F::readText(key, event->eventCmd);
        }
    }
    return event;
}

// Polygons go to the front and balls to the back: hit tests try the polygons last written
// first, then the balls in file order.
void readShapes(const XMLElement* shapes, int frameIndex, ZvBlendShapeFrame* frame,
                ZvBlendShapeInfo* blend) {
    for (const XMLElement* shape = shapes->FirstChildElement("shape"); shape;
         shape = shape->NextSiblingElement("shape")) {
        int kind = 0;
        // A shape without its kind is skipped rather than guessed.
        if (shape->QueryIntAttribute("t", &kind) != tinyxml2::XML_SUCCESS) {
            continue;
        }
        if (kind == 0) {
            // For polygon P1, ball B1, polygon P2, ball B2 in the file, the list becomes P2, P1,
            // B1, B2. The order matters because the first shape hit supplies the tag.
            frame->shapes.pushFront(readPolygon(shape));
        } else if (kind == 1) {
            frame->shapes.pushBack(readBall(shape));
        } else if (kind == 3) {
            // Kinds other than 0, 1 and 3 fall through and add nothing.
            blend->events.pushBack(readEvent(shape, frameIndex));
        }
    }
}

void readFrames(const XMLElement* frames, ZvBlendShapeInfo* blend) {
    int frameIndex = 0;
    for (const XMLElement* element = frames->FirstChildElement("frame"); element;
         element = element->NextSiblingElement("frame"), ++frameIndex) {
        auto* frame = ZvBlendShapeFrame::create();
        for (const XMLElement* shapes = element->FirstChildElement("shapes"); shapes;
             shapes = shapes->NextSiblingElement("shapes")) {
            readShapes(shapes, frameIndex, frame, blend);
        }
        // A frame without shapes is added as well; leaving it out would move the hit shapes of
        // each later frame to the wrong picture.
        blend->frames.pushBack(frame);
    }
}

}  // namespace

ZvBlendShapeInfo* ZvBlendShapeInfo::create() {
    auto* blend = new ZvBlendShapeInfo();
    blend->init();
    blend->autorelease();
    return blend;
}

int16_t ZvBlendShapeInfo::checkCollide(int frameNumber, const lark::Vec2& point,
                                       bool mirrored) const {
    // The frame number is the index: frame lists begin with the frame numbered 0.
    if (frameNumber < 0 || static_cast<size_t>(frameNumber) >= frames.size()) {
        return -1;
    }
    // Numbers count from 0 whatever startFrame is: with a start of 3, the first picture shown uses
    // the fourth entry of the list.
    return frames.at(static_cast<size_t>(frameNumber))->checkCollide(point, mirrored);
}

std::vector<std::pair<uint16_t, float>> ZvBlendShapeInfo::getSpecialDelays() const {
    std::vector<std::pair<uint16_t, float>> delays;
    if (spDelay.empty()) {
        return delays;
    }
    // Pieces are "frame,seconds" parted by ';': "3,0.5;7,1.2" gives frame 3 half a second and
    // frame 7 1.2 seconds.
    for (const std::string& piece : ZvCatalogParser::split(spDelay, ';')) {
        // The shortest full entry, such as "3,1", has three characters; this also drops the empty
        // piece a closing ';' may leave.
        if (piece.size() < 3) {
            continue;
        }
        std::vector<std::string> parts = ZvCatalogParser::split(piece, ',');
        auto frame = static_cast<uint16_t>(ZvCatalogParser::toInt(parts[0]));
        // An entry without a comma gets 0 seconds: "120" gives frame 120 no display time of its
        // own, so the sprite moves on at the next update.
        float seconds =
            parts.size() > 1 ? static_cast<float>(ZvCatalogParser::toDouble(parts[1])) : 0.0f;
        delays.emplace_back(frame, seconds);
    }
    return delays;
}

ZvBlendShapeInfo* ZvBlendShapeInfo::getBlendShapeInfoData(const XMLElement* element) {
    auto* blend = create();
    // One pass over the children fills the blend, so the order of keys does not matter, and a key
    // that is absent leaves its field at the initial value.
    for (const XMLElement* key = element->FirstChildElement(); key;
         key = key->NextSiblingElement()) {
        if (F::named(key, "offset")) {
            F::readPoint(key, blend->offset);
        } else if (F::named(key, "imgsrc")) {
            F::readInt(key, blend->imgSrc);
        } else if (F::named(key, "img_prefix")) {
            F::readText(key, blend->imgPrefix);
        } else if (F::named(key, "start_frame")) {
            F::readInt(key, blend->startFrame);
        } else if (F::named(key, "frames_count")) {
            F::readInt(key, blend->framesCount);
        } else if (F::named(key, "dpf")) {
            F::readFloat(key, blend->dpf);
        } else if (F::named(key, "sp_delay")) {
            F::readText(key, blend->spDelay);
        } else if (F::named(key, "frames")) {
            // Events found on the way land in this same blend, which is why it is passed along
            // with the frame element.
            readFrames(key, blend);
        }
    }
    return blend;
}
