/*
 * Checks the reading of role models from XML into a table keyed by id, and the hit tests on the
 * shapes that come out of it. Most tests write a small XML body, load it with loadText and walk
 * from model to action to blend to frames, events and delays. The tables hold plain pointers, so a
 * test that fills one hands it to releaseRoleModels at the end, after its last use of anything
 * reached through it. The last test runs the same reader through the shared game data.
 */
#include "roles/ZvRoleModelReader.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "RoleTestWorld.h"
#include "roles/ZvCollideBall.h"
#include "roles/ZvCollidePlg.h"

namespace {

// A model written inline so that each test shows the XML it is about.
ZvRoleModelMap loadText(const std::string& body) {
    // The returned table owns nothing by itself; the caller passes it to releaseRoleModels when
    // done.
    ZvRoleModelMap table;
    // A fatal ASSERT is not possible in a function that returns a value, so a failed load is only
    // recorded here and the table is returned as it stands.
    EXPECT_TRUE(ZvRoleModelReader::loadRoleModels("<npc_data>" + body + "</npc_data>", table));
    return table;
}

// Wraps the blend body in one model with a single action named sd, the name firstBlend looks up.
std::string blendModel(int id, const std::string& blendBody) {
    return "<npc_info><npc_id>" + std::to_string(id) +
           "</npc_id><actions><action><action_name>sd</action_name><blend>" + blendBody +
           "</blend></action></actions></npc_info>";
}

// The pointer is borrowed from the table and is good only until the table's models are released.
// An unknown id throws from at().
ZvBlendShapeInfo* firstBlend(const ZvRoleModelMap& table, int id) {
    return table.at(id)->getRoleAction("sd")->blend;
}

TEST(ZvRoleModelReaderTest, ReadsEveryFieldOfTheFixtureModels) {
    roletest::RoleTestWorld world;
    ZvRoleModelInfo* brute = world.model(1);
    ASSERT_NE(brute, nullptr);
    EXPECT_EQ(world.models.size(), 3u);
    EXPECT_EQ(brute->resName, "fx_role");
    EXPECT_FLOAT_EQ(brute->radius, 12);
    EXPECT_FLOAT_EQ(brute->height, 80);
    EXPECT_EQ(brute->bulletTex, "");
    EXPECT_EQ(world.model(2)->bulletTex, "fx_bullet.png");
    ZvRoleActionInfo* attack = brute->getRoleAction("at");
    ASSERT_NE(attack, nullptr);
    ZvBlendShapeInfo* blend = attack->blend;
    ASSERT_NE(blend, nullptr);
    EXPECT_EQ(blend->offset, lark::Vec2(4, 30));
    EXPECT_EQ(blend->imgPrefix, "fx_melee_at_");
    EXPECT_EQ(blend->framesCount, 6);
    EXPECT_FLOAT_EQ(blend->dpf, 0.1f);
    EXPECT_EQ(blend->frames.size(), 6u);
    ASSERT_EQ(blend->events.size(), 1u);
    EXPECT_EQ(blend->events.at(0)->frameIndex, 4);
    EXPECT_EQ(blend->events.at(0)->eventCmd, "att");
    EXPECT_EQ(blend->events.at(0)->pos, lark::Vec2(5, 40));
    EXPECT_EQ(brute->getRoleAction("st"), nullptr);
    EXPECT_EQ(brute->getRoleAction("SD"), nullptr);  // names match exactly
}

TEST(ZvRoleModelReaderTest, TheLastModelWithAnIdWinsAndABrokenFileChangesNothing) {
    // The second model with id 5 replaces the first, so the table has one entry with radius 2. The
    // unknown element between them is passed over.
    ZvRoleModelMap table = loadText(
        "<npc_info><npc_id>5</npc_id><radius>1</radius></npc_info>"
        "<other/><npc_info><npc_id>5</npc_id><radius>2</radius></npc_info>");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_FLOAT_EQ(table.at(5)->radius, 2);
    ZvRoleModelInfo* kept = table.at(5);
    EXPECT_FALSE(ZvRoleModelReader::loadRoleModels("not xml <", table));
    // The same pointer as before shows that a failed load neither replaced nor reloaded the entry.
    EXPECT_EQ(table.at(5), kept);
    ZvRoleModelReader::releaseRoleModels(table);
}

TEST(ZvRoleModelReaderTest, PolygonsGoToTheFrontAndBallsToTheBack) {
    // Polygon A (tag 10), ball B (tag 11), polygon C (tag 12): tried in the order C, A, B.
    ZvRoleModelMap table = loadText(blendModel(1, R"(<frames><frame><shapes>
        <shape t="0"><tag>10</tag><pts>0,0|10,0|10,10|0,10</pts></shape>
        <shape t="1"><tag>11</tag><pos>5,5</pos><rad>50</rad></shape>
        <shape t="0"><tag>12</tag><pts>5,5|15,5|15,15|5,15</pts></shape>
        </shapes></frame></frames>)"));
    ZvBlendShapeFrame* frame = firstBlend(table, 1)->frames.at(0);
    ASSERT_EQ(frame->shapes.size(), 3u);
    EXPECT_EQ(frame->shapes.at(0)->tag, 12);
    EXPECT_EQ(frame->shapes.at(1)->tag, 10);
    EXPECT_EQ(frame->shapes.at(2)->tag, 11);
    // The point lies in all three shapes, the ball of radius 50 included, so the answer depends
    // purely on the order: the first hit wins.
    EXPECT_EQ(frame->checkCollide({7, 7}, false), 12);  // A and C overlap: C answers
    EXPECT_EQ(frame->checkCollide({2, 2}, false), 10);
    // This point is outside both squares but 35 from the ball's centre at (5, 5), within its
    // radius of 50.
    EXPECT_EQ(frame->checkCollide({40, 5}, false), 11);
    EXPECT_EQ(frame->checkCollide({90, 90}, false), -1);
    ZvRoleModelReader::releaseRoleModels(table);
}

TEST(ZvRoleModelReaderTest, FramesKeepTheirIndexEventsAndSkippedPieces) {
    // The frame has two shapes blocks, and both are read. The entry of kind 3 in the second one
    // becomes an event of the blend and not a shape of the frame.
    ZvRoleModelMap table = loadText(blendModel(1, R"(
        <sp_delay>3,0.5;;7,1</sp_delay>
        <frames>
          <frame/>
          <frame><shapes>
            <shape t="0"><pts>10,0|0,10||-10,0</pts></shape>
            <shape><tag>1</tag></shape>
            <shape t="7"><tag>1</tag></shape>
          </shapes><shapes>
            <shape t="3"><event_cmd>shoot</event_cmd></shape>
          </shapes></frame>
        </frames>)"));
    ZvBlendShapeInfo* blend = firstBlend(table, 1);
    ASSERT_EQ(blend->frames.size(), 2u);
    EXPECT_TRUE(blend->frames.at(0)->shapes.empty());
    EXPECT_EQ(blend->checkCollide(0, {0, 0}, false), -1);  // an empty frame still has its index
    ASSERT_EQ(blend->frames.at(1)->shapes.size(), 1u);     // no kind or an unknown kind: skipped
    // The cast is unchecked and holds only because the one shape left is the polygon, which the
    // next check confirms by its kind.
    auto* polygon = static_cast<ZvCollidePlg*>(blend->frames.at(1)->shapes.at(0));
    EXPECT_EQ(polygon->shapeKind, SHAPE_KIND_POLYGON);
    EXPECT_EQ(polygon->pointCount, 3);  // the empty piece is skipped
    // A shape without a tag gets 0, which a hit test can still tell apart from the -1 of a miss.
    EXPECT_EQ(polygon->tag, 0);
    ASSERT_EQ(blend->events.size(), 1u);
    // The event takes its index from the place of its frame in the list, and without a position it
    // sits at (0, 0).
    EXPECT_EQ(blend->events.at(0)->frameIndex, 1);
    EXPECT_EQ(blend->events.at(0)->pos, lark::Vec2(0, 0));
    auto delays = blend->getSpecialDelays();
    // The empty piece between the two semicolons yields no entry.
    ASSERT_EQ(delays.size(), 2u);
    EXPECT_EQ(delays[0].first, 3);
    EXPECT_FLOAT_EQ(delays[0].second, 0.5f);
    EXPECT_EQ(delays[1].first, 7);
    EXPECT_FLOAT_EQ(delays[1].second, 1.0f);
    ZvRoleModelReader::releaseRoleModels(table);
}

TEST(ZvRoleModelReaderTest, SpecialDelaysSkipShortPieces) {
    ZvBlendShapeInfo* blend = ZvBlendShapeInfo::create();
    blend->spDelay = "2,0.3;x;5,0.25";
    auto delays = blend->getSpecialDelays();
    ASSERT_EQ(delays.size(), 2u);
    EXPECT_EQ(delays[0].first, 2);
    EXPECT_FLOAT_EQ(delays[0].second, 0.3f);
    EXPECT_EQ(delays[1].first, 5);
    EXPECT_FLOAT_EQ(delays[1].second, 0.25f);
}

TEST(ZvRoleModelReaderTest, HitTestsOfShapesWithMirroring) {
    ZvCollideBall* ball = ZvCollideBall::create();
    ball->center = {20, 30};
    ball->radius = 10;
    EXPECT_FALSE(ball->isPtInShape({-20, 30}, false));
    // Mirroring puts the ball at x = -20, where the unmirrored test above misses.
    EXPECT_TRUE(ball->isPtInShape({-20, 30}, true));
    EXPECT_TRUE(ball->isPtInShape({30, 30}, false));  // on the rim
    // The rim at distance 10 belongs to the ball; 10.5 is outside.
    EXPECT_FALSE(ball->isPtInShape({30.5f, 30}, false));

    ZvCollidePlg* polygon = ZvCollidePlg::create();
    // A polygon that has not been given points must answer a miss and not read any vertex.
    EXPECT_FALSE(polygon->isPtInShape({0, 0}, false));  // no vertices
    // A square from x = 10 to 30; mirrored it covers -30 to -10, so the two sides swap their
    // answers below.
    polygon->setPoints({{10, 0}, {30, 0}, {30, 20}, {10, 20}});
    EXPECT_TRUE(polygon->isPtInShape({20, 10}, false));
    EXPECT_FALSE(polygon->isPtInShape({-20, 10}, false));
    EXPECT_TRUE(polygon->isPtInShape({-20, 10}, true));
    EXPECT_FALSE(polygon->isPtInShape({20, 10}, true));
}

TEST(ZvRoleModelReaderTest, BlendHitTestOutsideTheFrameListAnswersNone) {
    roletest::RoleTestWorld world;
    ZvBlendShapeInfo* blend = world.model(1)->getRoleAction("sd")->blend;
    EXPECT_EQ(blend->checkCollide(0, {0, 70}, false), 1);   // head ball
    EXPECT_EQ(blend->checkCollide(1, {0, 30}, false), 0);   // body polygon
    // The blend has two frames, so 0 and 1 are the valid indices. 2 and -1 are turned away before
    // the list is read.
    EXPECT_EQ(blend->checkCollide(2, {0, 30}, false), -1);  // as many frames as there are
    EXPECT_EQ(blend->checkCollide(-1, {0, 30}, false), -1);
}

TEST(ZvRoleModelReaderTest, TheCatalogLoadReadsElDatFromTheAssets) {
    roletest::RoleTestWorld world;  // the fixture folder is first on the search path
    // The loader has to be installed before loadGameDatas, which reaches the reader through it.
    ZvRoleModelReader::installCatalogLoader();
    ZvGameShared::loadGameDatas();
    ZvRoleModelInfo* bowman = ZvGameShared::getInstance()->getRoleModelInfo(2);
    ASSERT_NE(bowman, nullptr);
    EXPECT_EQ(bowman->bulletTex, "fx_bullet.png");
    // The shared instance outlives this test, so its models are released by hand to keep them out
    // of later tests.
    ZvRoleModelReader::releaseRoleModels(ZvGameShared::getInstance()->getRoleModelMap());
}

}  // namespace
