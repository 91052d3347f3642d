// Test scaffolding of the roles: the fixture models, role data made on the spot, a running
// headless scene to put roles in, and a delegate that writes down what roles tell the battle.
#pragma once

#include <string>
#include <vector>

#include "data/ZvGameShared.h"
#include "data/ZvRoleDataInfo.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "roles/ZvRoleModelReader.h"
#include "roles/ZvRoleObj.h"

namespace roletest {

inline std::string fixturePath(const std::string& name) {
    return std::string(MEADOW_TEST_FIXTURES) + "/roles/" + name;
}

/// Everything a role needs around it; one per test.
class RoleTestWorld {
  private:
    std::vector<std::string> searchPathsBefore;

  public:
    static constexpr float kGround = 800.0f;
    static constexpr float kFrame = 1.0f / 60.0f;

    RoleTestWorld() : searchPathsBefore(lark::FileUtils::getInstance()->getSearchPaths()) {
        lark::Director::getInstance()->reset();
        lark::FileUtils::getInstance()->addSearchPath(MEADOW_TEST_FIXTURES "/roles", true);
        std::string xml = lark::FileUtils::getInstance()->getStringFromFile(fixturePath("el.dat"));
        ZvRoleModelReader::loadRoleModels(xml, models);
        ZvGameShared::getInstance()->groundY = kGround;
        scene = lark::Scene::create();
        scene->retain();
        lark::Director::getInstance()->runWithScene(scene);
        lark::Director::getInstance()->stepFrame();
    }
    ~RoleTestWorld() {
        ZvRoleModelReader::releaseRoleModels(ZvGameShared::getInstance()->getRoleModelMap());
        for (ZvRoleObj* role : roles) {
            role->release();
        }
        for (ZvRoleDataInfo* data : datas) {
            data->release();
        }
        ZvRoleModelReader::releaseRoleModels(models);
        lark::Director::getInstance()->reset();
        scene->release();
        // The fixture shaders and pictures must not stand in for the game's in later tests.
        lark::FileUtils::getInstance()->setSearchPaths(searchPathsBefore);
    }
    RoleTestWorld(const RoleTestWorld&) = delete;
    RoleTestWorld& operator=(const RoleTestWorld&) = delete;

    /// Fills the shared catalog with the fixture models and role data (rd.dat: roles 11, 12
    /// and 13), so roles can be made by id as the battle makes them.
    void useCatalog() {
        auto* files = lark::FileUtils::getInstance();
        ZvRoleModelReader::loadRoleModels(files->getStringFromFile(fixturePath("el.dat")),
                                          ZvGameShared::getInstance()->getRoleModelMap());
        ZvGameShared::getInstance()->loadRoleDataInfos(
            files->getStringFromFile(fixturePath("rd.dat")));
    }

    /// A role made by id through the catalog, on the scene at `at`; null when the id is unknown.
    ZvRoleObj* makeRoleById(int roleId, lark::Vec2 at) {
        ZvRoleObj* role = ZvRoleObj::createRoleObj(roleId, 0);
        if (role) {
            role->retain();
            roles.push_back(role);
            role->setCurPos(at);
            scene->addChild(role);
        }
        return role;
    }

    /// Role data for model `modelId` with the figures the rules read.
    ZvRoleDataInfo* makeData(int modelId, int maxHp = 10, int speed = 100, float attSpeed = 1.0f,
                             int policy = 1, int type = 0) {
        ZvRoleDataInfo* data = ZvRoleDataInfo::create();
        data->retain();
        data->role_model = modelId;
        data->max_hp = maxHp;
        data->speed_val = speed;
        data->att_speed = attSpeed;
        data->role_policy = static_cast<int16_t>(policy);
        data->role_type = static_cast<int16_t>(type);
        data->color = lark::Color3B::WHITE;
        datas.push_back(data);
        return data;
    }

    /// A role on the scene at `at`, kept alive for the test.
    ZvRoleObj* makeRole(ZvRoleDataInfo* data, lark::Vec2 at) {
        ZvRoleObj* role = ZvRoleObj::createRoleObj(data, model(data->role_model), 0);
        role->retain();
        roles.push_back(role);
        role->setCurPos(at);
        scene->addChild(role);
        return role;
    }

    ZvRoleModelInfo* model(int id) const {
        auto it = models.find(id);
        return it == models.end() ? nullptr : it->second;
    }

    /// Runs `role` (and the engine's actions) for `seconds` in frames of 1/60 s.
    void run(ZvRoleObj* role, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            role->update(kFrame);
            lark::Director::getInstance()->stepFrame();
        }
    }

    ZvRoleModelMap models;
    lark::Scene* scene = nullptr;
    std::vector<ZvRoleObj*> roles;
    std::vector<ZvRoleDataInfo*> datas;
};

/// Writes down every call a role makes to the battle, in order.
class RecordingDelegate : public ZvRoleObjDelegate {
  public:
    void roleAttack(lark::Ref* role, const lark::Vec2& pos) override {
        calls.push_back("attack");
        positions.push_back(pos);
        attackYs.push_back(static_cast<ZvRoleObj*>(role)->getCurPos().y);
    }
    void roleShootAtt(lark::Ref*, const lark::Vec2& pos) override {
        calls.push_back("shoot");
        positions.push_back(pos);
    }
    void roleHittedDown(lark::Ref* role) override {
        calls.push_back("hittedDown");
        statesAtCall.push_back(static_cast<ZvRoleObj*>(role)->getCurState());
    }
    void roleDead(lark::Ref* role) override {
        calls.push_back("dead");
        statesAtCall.push_back(static_cast<ZvRoleObj*>(role)->getCurState());
    }
    ZvSceneObject* getBlockedObj(const lark::Vec2& from, const lark::Vec2& to) override {
        return ZvRoleObj::getBlockedObj(from, to, mapObjects);
    }
    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) {
            n += c == call ? 1 : 0;
        }
        return n;
    }

    std::vector<std::string> calls;
    std::vector<lark::Vec2> positions;
    std::vector<float> attackYs;  ///< where the role stood at each blow
    std::vector<ROLE_OBJ_STATES> statesAtCall;
    std::vector<ZvSceneObject*> mapObjects;
};

}  // namespace roletest
