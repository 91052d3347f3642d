/*
 * Tests the three kinds of object a map can hold: obstacles with hit shapes, still pictures and
 * looping animations. An object is filled in first, either from XML keys or field by field, and
 * then startMapObject builds its node and adds it to the layer. Obstacles are moved on through
 * their own update, animations by an action that runs as the director steps. stopMapObject ends
 * both, but only the animation is taken off the layer. Objects made with new are released by the
 * test that made them.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "RoleTestWorld.h"
#include "app/ZvGameUtils.h"
#include "engine/action/Action.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "roles/ZvMapAnimat.h"
#include "roles/ZvMapBlendShape.h"
#include "roles/ZvMapImage.h"

namespace {

using lark::Vec2;

// Steps the director once for every kFrame of the requested time, which is what lets actions on
// the scene's nodes progress. A time that is no multiple of kFrame is rounded up to a whole step.
void runFrames(float seconds) {
    for (float t = 0; t < seconds; t += roletest::RoleTestWorld::kFrame) {
        lark::Director::getInstance()->stepFrame();
    }
}

/// Reads the fixture map's obstacle the way the scene reader does: the common keys here, the
/// obstacle's own keys through the object.
ZvMapBlendShape* readFixtureObstacle(tinyxml2::XMLDocument& document) {
    // The document copies the text while parsing, so this string may go away at the return. The
    // elements belong to the document, which the caller supplies.
    std::string xml =
        lark::FileUtils::getInstance()->getStringFromFile(roletest::fixturePath("scene.xml"));
    document.Parse(xml.c_str());
    const tinyxml2::XMLElement* obj =
        document.RootElement()->FirstChildElement("scene_objs")->FirstChildElement("scene_obj");
    auto* shape = new ZvMapBlendShape();
    for (const tinyxml2::XMLElement* key = obj->FirstChildElement(); key;
         key = key->NextSiblingElement()) {
        std::string name = key->Name();
        if (name == "x") {
            shape->pos.x = key->FloatText();
        } else if (name == "y") {
            shape->pos.y = key->FloatText();
        } else if (name == "z") {
            shape->z = key->IntText();
        }
        // Every key is passed on, the common ones included, so an object has to put up with keys
        // it does not read itself.
        shape->parseObjectKey(key);
    }
    // The caller receives the reference that came with new and has to release it.
    return shape;
}

TEST(ZvMapObjectsTest, AnObstacleFromTheSceneFileStandsAtItsDepthAndAnimates) {
    roletest::RoleTestWorld world;
    tinyxml2::XMLDocument document;
    ZvMapBlendShape* rock = readFixtureObstacle(document);
    EXPECT_EQ(rock->getSoType(), SO_TYPE_BLEND_SHAPE);
    EXPECT_FLOAT_EQ(rock->radius, 20);
    EXPECT_FLOAT_EQ(rock->scale, 1.5f);
    ASSERT_NE(rock->blend, nullptr);
    EXPECT_EQ(rock->blend->frames.size(), 2u);

    rock->startMapObject(world.scene);
    ZvBlendNode* node = rock->getBlendNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getParent(), world.scene);
    EXPECT_EQ(node->getPosition(), Vec2(500, 300));
    EXPECT_EQ(node->depthZ, 900);
    // The drawing order is not the raw depth of 900 but the value getSceneFgZ makes of it, which
    // puts obstacles in the foreground range; still pictures use getSceneBgZ instead.
    EXPECT_EQ(node->getLocalZOrder(), ZvGameShared::getSceneFgZ(900));
    EXPECT_FLOAT_EQ(node->getScale(), 1.5f);
    EXPECT_EQ(node->nodeKind, NODE_KIND_OBJECT);
    EXPECT_EQ(node->checkCollide({0, 31}), -1);  // frame 0 is 30 high
    // A single step moves one frame at most, so 0.25 s lands on frame 1 and does not wrap back to
    // frame 0 of this two-frame blend.
    rock->update(0.25f);
    EXPECT_EQ(node->getCurFrameIndex(), 1);
    EXPECT_EQ(node->checkCollide({0, 31}), 2);  // frame 1 is 32 high: the shield tag

    rock->stopMapObject();
    rock->update(0.25f);  // a stopped obstacle no longer animates
    EXPECT_EQ(node->getCurFrameIndex(), 1);
    EXPECT_EQ(node->getParent(), world.scene);  // it stays with the layer
    rock->release();
}

TEST(ZvMapObjectsTest, AnObstacleWithoutBlendHasANodeButNothingToHit) {
    roletest::RoleTestWorld world;
    auto* rock = new ZvMapBlendShape();
    rock->pos = {100, 200};
    rock->scale = 2.0f;
    rock->startMapObject(world.scene);
    ASSERT_NE(rock->getBlendNode(), nullptr);
    EXPECT_EQ(rock->getBlendNode()->getPosition(), Vec2(100, 200));
    EXPECT_FLOAT_EQ(rock->getBlendNode()->getScale(), 2.0f);
    // Without a blend the node still exists and can be asked, but it answers -1 for no hit.
    EXPECT_EQ(rock->getBlendNode()->checkCollide({0, 0}), -1);
    rock->release();
}

TEST(ZvMapObjectsTest, TheSpotBesideAnObstacleFacesTheMiddle) {
    auto* rock = new ZvMapBlendShape();
    rock->pos = {500, 300};
    rock->radius = 20;
    rock->scale = 1.5f;
    for (long seed = 1; seed <= 20; ++seed) {
        // The distance has a random part, so twenty seeds are tried, and the seed is printed when
        // a check fails.
        ZvGameUtils::setRandomSeed(seed);
        Vec2 left = rock->getOutPosByRole(12, true);
        // The nearest spot is the scaled radius plus the role's radius, 20 x 1.5 + 12 = 42, and
        // the random part adds at most 10, which gives 52.
        EXPECT_GE(500 - left.x, 42) << seed;
        EXPECT_LE(500 - left.x, 52) << seed;
        // The height carries no random part: it is 7.5 above the obstacle's y of 300 for every
        // seed.
        EXPECT_FLOAT_EQ(left.y, 307.5f);
        Vec2 right = rock->getOutPosByRole(12, false);
        EXPECT_GE(right.x - 500, 42) << seed;
        EXPECT_LE(right.x - 500, 52) << seed;
    }
    rock->release();
}

// The document ends with this function, so an object may keep copies of the values it reads but no
// pointers to the elements.
void parseKeys(ZvSceneObject* object, const char* xml) {
    tinyxml2::XMLDocument document;
    document.Parse(xml);
    for (const tinyxml2::XMLElement* key = document.RootElement()->FirstChildElement(); key;
         key = key->NextSiblingElement()) {
        object->parseObjectKey(key);
    }
}

TEST(ZvMapObjectsTest, EachKindReadsItsOwnKeysAndEmptyKeysKeepTheDefaults) {
    auto* image = new ZvMapImage();
    // The empty scale key must leave the default of 1 in place instead of reading as 0.
    parseKeys(image,
              "<o><rotate>12.5</rotate><scale/><imgsrc>65537</imgsrc>"
              "<imgname>ps_tree.png</imgname><loops>4</loops></o>");
    EXPECT_FLOAT_EQ(image->rotate, 12.5f);
    EXPECT_FLOAT_EQ(image->scale, 1.0f);
    // 65537 is 65536 + 1, so only the 1 is left in 16 bits.
    EXPECT_EQ(image->imgSrc, 1);  // a 16-bit field keeps the low bits
    EXPECT_EQ(image->imgName, "ps_tree.png");
    auto* animat = new ZvMapAnimat();
    parseKeys(animat,
              "<o><aniprefix>ps_smoke_</aniprefix><startfrm>2</startfrm>"
              "<frmcount>5</frmcount><frmdpf>0.05</frmdpf><loops>-1</loops>"
              "<imgname>ignored</imgname><scale>0.5</scale></o>");
    EXPECT_EQ(animat->aniPrefix, "ps_smoke_");
    EXPECT_EQ(animat->startFrm, 2);
    EXPECT_EQ(animat->frmCount, 5);
    EXPECT_FLOAT_EQ(animat->frmDpf, 0.05f);
    EXPECT_EQ(animat->loops, -1);
    EXPECT_FLOAT_EQ(animat->scale, 0.5f);
    auto* rock = new ZvMapBlendShape();
    parseKeys(rock, "<o><radius>7</radius><rotate>9</rotate><blend/></o>");
    EXPECT_FLOAT_EQ(rock->radius, 7);
    ASSERT_NE(rock->blend, nullptr);  // an empty blend is still a blend, with nothing to hit
    EXPECT_TRUE(rock->blend->frames.empty());
    image->release();
    animat->release();
    rock->release();
}

TEST(ZvMapObjectsTest, StartingTwiceAddsOnePicture) {
    roletest::RoleTestWorld world;
    auto* image = new ZvMapImage();
    image->imgSrc = 1;
    image->imgName = "fx_single_0.png";
    image->pos = {40, 50};
    image->rotate = 30;
    image->z = 3;
    image->startMapObject(world.scene);
    // The second start has to notice the sprite made by the first; the child count below would
    // otherwise be 2.
    image->startMapObject(world.scene);
    EXPECT_EQ(world.scene->getChildrenCount(), 1u);
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->getPosition(), Vec2(40, 50));
    EXPECT_FLOAT_EQ(image->sprite->getRotation(), 30);
    EXPECT_EQ(image->sprite->getLocalZOrder(), ZvGameShared::getSceneBgZ(3));
    image->release();
}

TEST(ZvMapObjectsTest, ABrokenPictureStillStarts) {
    roletest::RoleTestWorld world;
    auto* image = new ZvMapImage();
    // No picture can be found under this name, yet a sprite is created, so later code may rely on
    // the pointer after a start.
    image->imgName = "fx_missing.png";
    image->startMapObject(world.scene);
    EXPECT_NE(image->sprite, nullptr);
    auto* animat = new ZvMapAnimat();
    animat->aniPrefix = "fx_missing_";
    animat->frmCount = 3;
    animat->startMapObject(world.scene);
    EXPECT_NE(animat->sprite, nullptr);
    runFrames(0.5f);  // the animation runs without pictures
    // The action is found by its tag, and it is still on the sprite after 0.5 s although no frame
    // could be shown.
    EXPECT_NE(animat->sprite->getActionByTag(ZvMapAnimat::kAnimateTag), nullptr);
    image->release();
    animat->release();
}

// Builds and starts a two-frame animation of 0.1 s a frame, so one loop lasts 0.2 s. A positive
// loop count is finite; 0 and negative counts run without end. The caller has to release the
// result.
ZvMapAnimat* startFlag(lark::Node* layer, int loops) {
    // The sheet is loaded before the start so that both pictures are in the cache when the
    // animation needs them.
    lark::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("fx_role.plist");
    auto* flag = new ZvMapAnimat();
    flag->aniPrefix = "fx_melee_sd_";
    flag->frmCount = 2;
    flag->frmDpf = 0.1f;
    flag->loops = loops;
    flag->startMapObject(layer);
    return flag;
}

TEST(ZvMapObjectsTest, AnAnimationPlaysItsLoopsAndRestsOnItsLastPicture) {
    roletest::RoleTestWorld world;
    lark::SpriteFrame* last = nullptr;
    {
        ZvMapAnimat* flag = startFlag(world.scene, 3);
        last = lark::SpriteFrameCache::getInstance()->getSpriteFrameByName("fx_melee_sd_1.png");
        ASSERT_NE(flag->sprite->getActionByTag(ZvMapAnimat::kAnimateTag), nullptr);
        // Three loops of 0.2 s take 0.6 s. The action is still there after 0.5 s and gone after
        // 0.8 s, which leaves room for frame rounding on both sides.
        runFrames(0.5f);
        EXPECT_NE(flag->sprite->getActionByTag(ZvMapAnimat::kAnimateTag), nullptr);
        runFrames(0.3f);
        EXPECT_EQ(flag->sprite->getActionByTag(ZvMapAnimat::kAnimateTag), nullptr);
        // The finished animation leaves its second picture up and does not return to the first.
        EXPECT_EQ(flag->sprite->getSpriteFrame(), last);
        flag->release();
    }
    for (int loops : {0, -2}) {
        ZvMapAnimat* endless = startFlag(world.scene, loops);
        // 3.0 s is fifteen loops, far more than a count misread as finite would allow here.
        runFrames(3.0f);
        EXPECT_NE(endless->sprite->getActionByTag(ZvMapAnimat::kAnimateTag), nullptr) << loops;
        endless->release();
    }
}

TEST(ZvMapObjectsTest, StoppingAnAnimationTakesItOffTheLayer) {
    roletest::RoleTestWorld world;
    ZvMapAnimat* flag = startFlag(world.scene, 0);
    EXPECT_EQ(world.scene->getChildrenCount(), 1u);
    // Unlike an obstacle, whose node stays with the layer, a stopped animation removes its sprite
    // and clears its own pointers, which is why a second stop finds nothing to do.
    flag->stopMapObject();
    EXPECT_EQ(world.scene->getChildrenCount(), 0u);
    EXPECT_EQ(flag->sprite, nullptr);
    EXPECT_EQ(flag->animation, nullptr);
    flag->stopMapObject();  // nothing left to stop
    flag->release();
}

}  // namespace
