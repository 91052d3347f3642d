/*
 * Steps the shared director by hand, one stepFrame at a time, and checks when queued work takes
 * effect: scene switches, calls posted from other threads, stopping and ending, the mapping of the
 * screen and the order of device calls. The traced scene and backend write words into a vector
 * owned by the test, so a test can compare whole sequences. That vector must outlive whatever
 * still writes to it. The fixture resets the director before and after each test, because one
 * instance is shared between them.
 */
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/platform/HeadlessBackend.h"
#include "engine/scene/Scene.h"

namespace {

using namespace lark;

// Notes when it enters and leaves the running scene.
class TracedScene : public Scene {
  public:
    // The log is set before the scene is handed out, because onEnter, onExit and the destructor
    // write through it without a null check.
    static TracedScene* create(std::vector<std::string>* log, std::string name) {
        auto* scene = new TracedScene();
        scene->init();
        scene->log_ = log;
        scene->name_ = std::move(name);
        return autoreleased(scene);
    }
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(name_ + ":enter");
    }
    // Noted before the base class leaves, whereas onEnter notes after the base class has entered,
    // so both notes fall between the two base calls.
    void onExit() override {
        log_->push_back(name_ + ":exit");
        Scene::onExit();
    }
    ~TracedScene() override { log_->push_back(name_ + ":gone"); }

  private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

// Notes what the director asks of the device at the end of a frame.
class TracedBackend : public HeadlessBackend {
  public:
    explicit TracedBackend(std::vector<std::string>* log) : log_(log) {}
    void submitFrame() override { log_->push_back("submit"); }
    void endFrame() override { log_->push_back("show"); }

  private:
    std::vector<std::string>* log_;
};

class DirectorTest : public ::testing::Test {
  protected:
    void SetUp() override { director->reset(); }
    void TearDown() override { director->reset(); }
    Director* director = Director::getInstance();
};

TEST_F(DirectorTest, ReplacedSceneLeavesAtTheStartOfTheNextFrame) {
    std::vector<std::string> log;
    std::vector<unsigned> switchFrames;
    director->setSceneSwitchObserver(
        [&switchFrames](Scene*, unsigned frame) { switchFrames.push_back(frame); });
    director->runWithScene(TracedScene::create(&log, "a"));
    director->stepFrame();
    director->stepFrame();
    director->replaceScene(TracedScene::create(&log, "b"));
    // replaceScene only queues the switch: "a" runs on until the next step, which makes it leave
    // and frees it before "b" enters.
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter"}));
    director->stepFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:exit", "a:gone", "b:enter"}));
    // The observer gets the number of frames finished before the switch: 0 for the first scene,
    // and 2 for the second because two steps came before it.
    EXPECT_EQ(switchFrames, (std::vector<unsigned>{0, 2}));
    EXPECT_EQ(director->getTotalFrames(), 3u);
    director->reset();  // while the log still exists
    EXPECT_EQ(log.back(), "b:gone");
}

TEST_F(DirectorTest, ShowAllLetterboxesAndMapsWindowPixelsToDesignPoints) {
    auto device = std::make_unique<HeadlessBackend>(Size(768, 1024));
    // Taken before the move, since the director owns the device from then on.
    HeadlessBackend* headless = device.get();
    director->setBackend(std::move(device));
    director->setDesignResolutionSize(600, 800);  // the same shape: fills the screen
    EXPECT_EQ(headless->getViewport(), Rect(0, 0, 768, 1024));

    director->setDesignResolutionSize(640, 1136);  // taller than the screen: bars at the sides
    // The smaller of 768/640 = 1.2 and 1024/1136 = 0.901 sets the scale, so the viewport is about
    // 576.9 wide with a bar of about 95.5 on each side.
    float scale = 1024.0f / 1136.0f;
    Rect viewport = headless->getViewport();
    EXPECT_NEAR(viewport.size.width, 640 * scale, 1e-3f);
    EXPECT_NEAR(viewport.origin.x, (768 - 640 * scale) / 2, 1e-3f);
    EXPECT_EQ(director->getWinSize(), Size(640, 1136));
    EXPECT_EQ(director->getVisibleSize(), Size(640, 1136));

    // Window y runs down and design y runs up, so window y 0 becomes 1136. The bar is taken off
    // before scaling, which puts the viewport's left edge at x 0.
    Vec2 topLeft = director->convertToGL(Vec2(viewport.origin.x, 0));
    EXPECT_NEAR(topLeft.x, 0, 1e-3f);
    EXPECT_NEAR(topLeft.y, 1136, 1e-3f);
    Vec2 centre = director->convertToGL(Vec2(384, 512));
    EXPECT_NEAR(centre.x, 320, 1e-3f);
    EXPECT_NEAR(centre.y, 568, 1e-3f);
}

TEST_F(DirectorTest, StoppedAnimationRunsNoClockAndEndStopsFrames) {
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    int ticks = 0;
    scene->schedule([&ticks](float) { ++ticks; }, "tick");
    // The scene enters and its timer ticks within this one step, so ticks is already 1 before the
    // animation stops.
    director->stepFrame();
    director->stopAnimation();
    director->stepFrame();
    director->stepFrame();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(director->getTotalFrames(), 1u);
    director->startAnimation();
    director->stepFrame();
    EXPECT_EQ(ticks, 2);
    director->end();
    director->stepFrame();
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(director->isEnded());
}

TEST_F(DirectorTest, CallsPostedFromOtherThreadsRunOnceEachInTheNextFrame) {
    director->runWithScene(Scene::create());
    const std::thread::id mainThread = std::this_thread::get_id();
    // Atomic, unlike calls, because it is raised only when a call runs on a wrong thread, where
    // several could write at once.
    std::atomic<int> offMain{0};
    int calls = 0;
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                director->performInMainThread([&] {
                    ++calls;  // plain int: only the main thread may touch it
                    if (std::this_thread::get_id() != mainThread) {
                        ++offMain;
                    }
                });
            }
        });
    }
    for (std::thread& poster : posters) {
        poster.join();
    }
    // After the joins 4 x 500 calls are queued, but posting runs nothing by itself; the next step
    // runs all 2000 and leaves none for the step after.
    EXPECT_EQ(calls, 0);
    director->stepFrame();
    EXPECT_EQ(calls, 2000);
    EXPECT_EQ(offMain.load(), 0);
    director->stepFrame();
    EXPECT_EQ(calls, 2000);
}

TEST_F(DirectorTest, TheFrameWaitsAfterItIsHandedToTheDeviceAndBeforeItIsShown) {
    std::vector<std::string> log;
    director->setBackend(std::make_unique<TracedBackend>(&log));
    director->runWithScene(Scene::create());
    director->setPresentWait([&log] { log.push_back("wait"); });
    director->stepFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"submit", "wait", "show"}));

    log.clear();
    director->stopAnimation();
    director->stepFrame();
    EXPECT_TRUE(log.empty()) << "no frame, nothing to wait for";

    director->reset();
    // Cleared after the reset, so the log holds only what the coming frame writes. That frame runs
    // without startAnimation, although the animation was stopped above.
    log.clear();
    director->setBackend(std::make_unique<TracedBackend>(&log));
    director->runWithScene(Scene::create());
    director->stepFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"submit", "show"})) << "a reset drops the wait";
}

}  // namespace
