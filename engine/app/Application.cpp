#include "engine/app/Application.h"

#include <cxxabi.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <typeinfo>

#include "engine/app/FramePacer.h"
#include "engine/app/FrameTimes.h"
#include "engine/app/RunReport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace lark {

namespace {
Application* currentApplication = nullptr;
FrameTimes frameTimes;

std::string demangledClassName(const Node& node) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? name.get() : typeid(node).name();
    size_t colons = full.rfind("::");
    return colons == std::string::npos ? full : full.substr(colons + 2);
}

// A plain scene is a container; what it shows is its first child (the game's scene class).
std::string sceneClassName(Scene* scene) {
    if (typeid(*scene) == typeid(Scene) && !scene->getChildren().empty()) {
        return demangledClassName(*scene->getChildren().front());
    }
    return demangledClassName(*scene);
}

void noteSceneSwitch(Scene* scene, unsigned frame) {
    std::string name = sceneClassName(scene);
    RunReport::getInstance().appendToArray(
        "scenes", ValueMap{{"frame", Value(frame)}, {"scene", Value(name)}});
    frameTimes.beginScene(name);
}

double millisecondsBetween(std::chrono::steady_clock::time_point from,
                           std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// With --verbose, a hitch says where its time went, beside the frame before it, and how its
// wait went: a paced frame is late when its work outgrows the time left before it is due
// (its slack is negative) or when the wait wakes late.
void logSlowFrame(unsigned frame, double ms, const FrameWork& work, double previousWorkMs,
                  const FramePacer::Wait& wait) {
    if (ms <= FrameTimes::kHitchMs || !isLogVerbose()) {
        return;
    }
    logDetail(
        "slow frame %u: %.1f ms; work %.1f (scene %.1f, update %.1f, upload %.1f, "
        "draw %.1f, submit %.1f, pool %.1f, present %.1f), previous work %.1f; ready %.1f "
        "before due, shown %.1f late",
        frame, ms, work.total(), work.scene, work.update, work.upload, work.draw, work.submit,
        work.pool, work.present, previousWorkMs, wait.slackMs, wait.lateMs);
}
}  // namespace

GLContextAttrs Application::contextAttrs_;

Application::Application() {
    currentApplication = this;
}

Application::~Application() {
    if (currentApplication == this) {
        currentApplication = nullptr;
    }
}

Application* Application::getInstance() {
    return currentApplication;
}

int Application::run(const RunOptions& options) {
    Director* director = Director::getInstance();
    director->setSceneSwitchObserver(noteSceneSwitch);
    // The sound holds while away, as the phone's system holds it; the game is told after.
    director->setLifecycleCallbacks(
        [this] {
            AudioEngine::getInstance()->setSuspended(true);
            applicationDidEnterBackground();
        },
        [this] {
            AudioEngine::getInstance()->setSuspended(false);
            applicationWillEnterForeground();
        });
    if (!applicationDidFinishLaunching()) {
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    frameTimes.clear();
    FramePacer pacer;
    FramePacer::Wait wait;
    auto interval = [director] {
        return std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(director->getAnimationInterval()));
    };
    if (!options.fast) {
        director->setPresentWait([&] { wait = pacer.waitForNextFrame(interval()); });
    }
    auto lastFrameEnd = Clock::now();
    double previousWorkMs = 0;
    // The bound counts every turn of the loop, idle ones too: in the background no frame passes,
    // and a run told to stop must stop whatever its input says.
    for (unsigned long long turns = 0;
         !director->isEnded() && (options.maxFrames == 0 || turns < options.maxFrames); ++turns) {
        unsigned before = director->getTotalFrames();
        auto frameStart = Clock::now();
        director->stepFrame();
        bool idle = director->getTotalFrames() == before;
        if (!idle) {
            auto frameEnd = Clock::now();
            // Paced frames count from one swap to the next; fast ones only their own work.
            const double ms =
                millisecondsBetween(options.fast ? frameStart : lastFrameEnd, frameEnd);
            frameTimes.addFrame(ms, director->hasPendingScene());
            const FrameWork& work = director->getLastFrameWork();
            logSlowFrame(before, ms, work, previousWorkMs, wait);
            previousWorkMs = work.total();
            lastFrameEnd = frameEnd;
        } else {
            // In the background no frame is shown; that time is not a slow frame.
            std::this_thread::sleep_for(interval());
            pacer.restart();
            lastFrameEnd = Clock::now();
        }
    }
    director->setPresentWait(nullptr);
    RunReport::getInstance().set("frames", Value(director->getTotalFrames()));
    RunReport::getInstance().set("frame_times", Value(frameTimes.toValue()));
    return 0;
}

}  // namespace lark
