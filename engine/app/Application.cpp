#include "engine/app/Application.h"

#include <cxxabi.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <typeinfo>

#include "engine/app/RunReport.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace lark {

namespace {
Application* currentApplication = nullptr;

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
    RunReport::getInstance().appendToArray(
        "scenes", ValueMap{{"frame", Value(frame)}, {"scene", Value(sceneClassName(scene))}});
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
    director->setLifecycleCallbacks([this] { applicationDidEnterBackground(); },
                                    [this] { applicationWillEnterForeground(); });
    if (!applicationDidFinishLaunching()) {
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    auto nextFrame = Clock::now();
    while (!director->isEnded() &&
           (options.maxFrames == 0 || director->getTotalFrames() < options.maxFrames)) {
        unsigned before = director->getTotalFrames();
        director->stepFrame();
        bool idle = director->getTotalFrames() == before;
        if (options.fast && !idle) {
            continue;
        }
        auto interval = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(director->getAnimationInterval()));
        nextFrame = std::max(nextFrame + interval, Clock::now() - interval);
        std::this_thread::sleep_until(nextFrame);
    }
    RunReport::getInstance().set("frames", Value(director->getTotalFrames()));
    return 0;
}

}  // namespace lark
