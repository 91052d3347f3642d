/*
 * Checks how the scene registry and the director pass scenes between them, by stepping the
 * director by hand and reading the registry, reference counts and destructor calls. A scene given
 * to gotoScene() is registered at once and sits on screen as a child of the director's running
 * scene after the next step. Both objects are singletons shared with other tests, so the fixture
 * empties them before and after each case.
 */
#include "app/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BaseScene.h"
#include "app/SplashScene.h"
#include "engine/app/RunReport.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

// Notes its notifications and its destruction.
class ProbeScene : public BaseScene {
  public:
    static ProbeScene* create(int* destroyed) {
        auto* scene = createManaged<ProbeScene>(nullptr);
        scene->destroyed_ = destroyed;
        return scene;
    }
    void onNotify(unsigned int code, void*) override { lastCode = code; }
    // The pointer is null until create() stores the counter, so it is tested before use.
    ~ProbeScene() override {
        if (destroyed_) {
            ++*destroyed_;
        }
    }
    unsigned int lastCode = 0;

  private:
    // The constructor is private; createManaged() in BaseScene needs friendship to build the
    // probe.
    friend class BaseScene;
    ProbeScene() = default;
    int* destroyed_ = nullptr;
};

class SceneManagerTest : public ::testing::Test {
  protected:
    // Scenes another test left registered would count in this one's registry.
    void SetUp() override { forgetEveryScene(); }
    void TearDown() override { forgetEveryScene(); }
    // Removal takes out one entry at a time, so a scene registered twice needs two rounds. The
    // front is read afresh each round because the list has just changed.
    void forgetEveryScene() {
        while (!manager->getManagedScenes().empty()) {
            manager->removeManagedScene(manager->getManagedScenes().front());
        }
        director->reset();
    }
    lark::Director* director = lark::Director::getInstance();
    SceneManager* manager = SceneManager::getInstance();
};

TEST_F(SceneManagerTest, GotoSceneTwiceInOneFrameKeepsOnlyTheSecond) {
    int destroyed = 0;
    ProbeScene* first = ProbeScene::create(&destroyed);
    ProbeScene* second = ProbeScene::create(&destroyed);
    manager->gotoScene(first);
    manager->gotoScene(second);
    // The replacement shows before any frame runs: the second call has already taken the first
    // scene out of the registry.
    ASSERT_EQ(manager->getManagedScenes().size(), 1u);
    EXPECT_EQ(manager->getManagedScenes().front(), second);
    EXPECT_EQ(manager->getCurrentScene(), second);

    director->stepFrame();
    EXPECT_EQ(destroyed, 1) << "the first target is gone once its frame ends";
    ASSERT_TRUE(director->getRunningScene());
    // The director runs a wrapping scene and the managed one is its child, so the parent is
    // compared, not the running scene itself.
    EXPECT_EQ(second->getParent(), director->getRunningScene());
    EXPECT_TRUE(second->isRunning());

    manager->sendNotify(42, nullptr);
    EXPECT_EQ(second->lastCode, 42u);

    // A failed creation hands over null: the shown scene stays shown and registered.
    manager->gotoScene(nullptr);
    director->stepFrame();
    EXPECT_EQ(manager->getCurrentScene(), second);
    EXPECT_EQ(manager->getManagedScenes().size(), 1u);
    EXPECT_TRUE(second->isRunning());
}

TEST_F(SceneManagerTest, RegistryHoldsDuplicatesAndIgnoresStrangers) {
    int destroyed = 0;
    ProbeScene* scene = ProbeScene::create(&destroyed);
    ProbeScene* stranger = ProbeScene::create(&destroyed);
    scene->retain();
    manager->addManagedScene(scene);
    manager->addManagedScene(scene);
    EXPECT_EQ(scene->getReferenceCount(), 4u);  // ours, the pool's, two entries
    // The stranger was never added, so removing it must leave both entries in place.
    manager->removeManagedScene(stranger);
    EXPECT_EQ(manager->getManagedScenes().size(), 2u);
    manager->removeManagedScene(scene);
    EXPECT_EQ(manager->getManagedScenes().size(), 1u);
    EXPECT_EQ(scene->getReferenceCount(), 3u);
    // The count goes from 3 to 2 here and to 1 with our release; clearing the pool drops the last
    // reference. The stranger had nothing but its pool reference, so both are destroyed.
    manager->removeManagedScene(scene);
    scene->release();
    lark::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(destroyed, 2);
}

TEST_F(SceneManagerTest, SplashGivesWayToTheMainMenuAfterOneSecond) {
    std::vector<std::pair<unsigned, std::string>> switches;
    director->setSceneSwitchObserver([&switches](lark::Scene* scene, unsigned frame) {
        // The name from typeid is spelled differently by each compiler, so the checks below look
        // for the class name inside it.
        switches.emplace_back(frame, scene->getChildren().empty()
                                         ? std::string("empty")
                                         : typeid(*scene->getChildren().front()).name());
    });
    director->runWithScene(SplashScene::scene());
    // Running on to twice the expected frame 60 also shows that no third switch follows.
    for (int i = 0; i < 120; ++i) {
        director->stepFrame();
    }
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(switches[0].first, 0u);
    EXPECT_NE(switches[0].second.find("SplashScene"), std::string::npos);
    EXPECT_EQ(switches[1].first, 60u);
    EXPECT_NE(switches[1].second.find("ZvMainScene"), std::string::npos);
    EXPECT_EQ(manager->getManagedScenes().size(), 1u);
}

TEST_F(SceneManagerTest, SplashLogoSitsAtTheCentreOfTheWindow) {
    // Only the fixture's logo: search paths a test before left behind could find the game's.
    lark::FileUtils* files = lark::FileUtils::getInstance();
    const std::string oldRoot = files->getAssetsRoot();
    const std::vector<std::string> oldPaths = files->getSearchPaths();
    files->setAssetsRoot(MEADOW_TEST_FIXTURES "/app");
    files->setSearchPaths({});
    director->setDesignResolutionSize(640, 1024);
    lark::Scene* scene = SplashScene::scene();
    // The logo is loaded by now, and restoring the shared paths before the first ASSERT keeps a
    // failure from leaving them changed.
    files->setAssetsRoot(oldRoot);
    files->setSearchPaths(oldPaths);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    lark::Node* layer = scene->getChildren().front();
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    auto* logo = dynamic_cast<lark::Sprite*>(layer->getChildren().front());
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->getContentSize(), lark::Size(40, 24));
    EXPECT_EQ(logo->getPosition(), lark::Vec2(320, 512));
    EXPECT_EQ(logo->getAnchorPoint(), lark::Vec2(0.5f, 0.5f));
}

}  // namespace
