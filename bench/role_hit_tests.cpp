// How long the arrow hit tests and the role frame take: one blend's hit test on the shipped
// models (head, body, miss, mirrored), and one frame of a field of walking roles.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "data/ZvGameShared.h"
#include "data/ZvRoleDataInfo.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "roles/ZvRoleModelReader.h"
#include "roles/ZvRoleObj.h"

namespace {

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
    std::vector<ZvRoleObj*> roles;
    for (int64_t i = 0; i < state.range(0); ++i) {
        ZvRoleObj* role = ZvRoleObj::createRoleObj(data, models.begin()->second, 0);
        role->retain();
        role->setCurPos({static_cast<float>(100 + (i * 37) % 440), 700.0f});
        role->update(1.0f / 60.0f);
        role->updateNpcPolicy({});
        roles.push_back(role);
    }
    for (auto _ : state) {
        for (ZvRoleObj* role : roles) {
            role->update(1.0f / 60.0f);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    for (ZvRoleObj* role : roles) {
        role->release();
    }
    data->release();
}
BENCHMARK(BM_FieldOfWalkingRoles)->Arg(10)->Arg(30);

}  // namespace

BENCHMARK_MAIN();
