// How long the arrow hit tests and the role frame take: one blend's hit test on the shipped
// models (head, body, miss, mirrored), and one frame of a field of walking roles (their
// updates and the action manager, in a running scene; a role that arrives is sent on again,
// so every measured frame is a frame of walking roles).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/ZvGameShared.h"
#include "data/ZvRoleDataInfo.h"
#include "engine/action/ActionManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "roles/ZvRoleModelReader.h"
#include "roles/ZvRoleObj.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

ZvRoleModelMap& shippedModels() {
    static ZvRoleModelMap models = [] {
        ZvRoleModelMap table;
        lark::FileUtils::getInstance()->addSearchPath(MEADOW_ASSETS_DIR);
        std::string xml =
            lark::FileUtils::getInstance()->getStringFromFile(MEADOW_ASSETS_DIR "/el.dat");
        ZvRoleModelReader::loadRoleModels(xml, table);
        return table;
    }();
    return models;
}

ZvBlendShapeInfo* standingBlend() {
    ZvRoleModelMap& models = shippedModels();
    if (models.empty()) {
        return nullptr;
    }
    ZvRoleActionInfo* action = models.begin()->second->getRoleAction("sd");
    return action ? action->blend : nullptr;
}

void BM_BlendHitTest(benchmark::State& state) {
    ZvBlendShapeInfo* blend = standingBlend();
    if (!blend) {
        state.SkipWithError("assets/el.dat has no standing blend");
        return;
    }
    const lark::Vec2 points[] = {{0, 111}, {0, 40}, {200, 200}, {-3, 60}};
    bool mirrored = state.range(0) != 0;
    for (auto _ : state) {
        for (const lark::Vec2& p : points) {
            benchmark::DoNotOptimize(blend->checkCollide(0, p, mirrored));
        }
    }
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_BlendHitTest)->Arg(0)->Arg(1);

void BM_FieldOfWalkingRoles(benchmark::State& state) {
    ZvRoleModelMap& models = shippedModels();
    if (models.empty()) {
        state.SkipWithError("assets/el.dat is missing");
        return;
    }
    ZvRoleDataInfo* data = ZvRoleDataInfo::create();
    data->retain();
    data->role_model = models.begin()->first;
    data->max_hp = 100;
    data->speed_val = 60;
    data->att_speed = 1.0f;
    data->color = lark::Color3B::WHITE;
    ZvGameShared::getInstance()->groundY = 800.0f;
    lark::Director* director = lark::Director::getInstance();
    director->reset();
    lark::Scene* scene = lark::Scene::create();
    director->runWithScene(scene);
    director->stepFrame();
    std::vector<ZvRoleObj*> roles;
    for (int64_t i = 0; i < state.range(0); ++i) {
        ZvRoleObj* role = ZvRoleObj::createRoleObj(data, models.begin()->second, 0);
        role->setCurPos({static_cast<float>(100 + (i * 37) % 440), 700.0f});
        scene->addChild(role);
        role->update(kFrame);
        roles.push_back(role);
    }
    // Targets to and fro across the field, far enough apart to take a few seconds each.
    const lark::Vec2 ends[] = {{80, 200}, {560, 650}, {560, 200}, {80, 650}};
    size_t next = 0;
    int64_t walkingFrames = 0;
    for (auto _ : state) {
        for (ZvRoleObj* role : roles) {
            if (role->getCurAction() != ROLE_ACT_WALK) {
                role->roleMoveTo(ends[next++ % 4]);
            }
            role->update(kFrame);
            walkingFrames += role->getCurAction() == ROLE_ACT_WALK ? 1 : 0;
        }
        director->getActionManager()->update(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Every role walks in (nearly) every measured frame: the figure is what its name says.
    state.counters["walking"] =
        double(walkingFrames) / double(std::max<int64_t>(1, state.iterations() * state.range(0)));
    director->reset();
    data->release();
}
BENCHMARK(BM_FieldOfWalkingRoles)->Arg(10)->Arg(30);

}  // namespace

BENCHMARK_MAIN();
