// What one frame of the scene graph costs without drawing: actions, timers and the touch
// dispatch over crowds of nodes the size of a busy battle and beyond.
#include <benchmark/benchmark.h>

#include "engine/action/ActionInterval.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

using namespace lark;

// Resets the shared director first, so nothing an earlier benchmark left running is counted in the
// next one. The frame stepped here takes place before the caller adds its nodes, which keeps the
// empty scene's first frame out of the timed loop.
Scene* freshScene() {
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->stepFrame();
    return scene;
}

void BM_ActionsPerFrame(benchmark::State& state) {
    Scene* scene = freshScene();
    for (int i = 0; i < state.range(0); ++i) {
        Node* node = Node::create();
        // Siblings arrive out of z order: node 6 gets z 6 and node 7 goes back to z 0.
        scene->addChild(node, i % 7);
        // One round takes 0.5 + 0.25 + 0.5 = 1.25 s and brings the node back to its starting x,
        // turned 30 degrees further. Repeating forever keeps the number of running actions
        // constant however many frames are timed.
        node->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), RotateBy::create(0.25f, 30.0f),
                             MoveBy::create(0.5f, Vec2(-10, 0)), nullptr)));
    }
    Director* director = Director::getInstance();
    for (auto _ : state) {
        director->stepFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    director->reset();
}
BENCHMARK(BM_ActionsPerFrame)->Arg(100)->Arg(1000)->Arg(10000);

void BM_TimersPerFrame(benchmark::State& state) {
    Scene* scene = freshScene();
    int fired = 0;
    for (int i = 0; i < state.range(0); ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        // The callback holds a reference to a local, so these timers must not run once this
        // function has returned.
        node->schedule([&fired](float) { ++fired; }, 0.1f, "tick");
    }
    Director* director = Director::getInstance();
    for (auto _ : state) {
        director->stepFrame();
    }
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    director->reset();
}
BENCHMARK(BM_TimersPerFrame)->Arg(100)->Arg(1000)->Arg(10000);

// Every listener refuses, so each touch is offered to all of them, top-most first.
void BM_TouchDispatch(benchmark::State& state) {
    Scene* scene = freshScene();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    for (int i = 0; i < state.range(0); ++i) {
        Node* node = Node::create();
        scene->addChild(node, i % 13);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [](Touch*, Event*) { return false; };
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    }
    for (auto _ : state) {
        // The touch with id 0 is ended in the same iteration, so the next BEGAN starts a new
        // touch.
        dispatcher->dispatchTouch(EventDispatcher::TouchPhase::BEGAN, 0, {10, 10}, {10, 10});
        dispatcher->dispatchTouch(EventDispatcher::TouchPhase::ENDED, 0, {10, 10}, {10, 10});
    }
    // An item is one listener for a whole BEGAN and ENDED pair: 100 listeners count 100 items an
    // iteration, not 200.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Director::getInstance()->reset();
}
BENCHMARK(BM_TouchDispatch)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
