/*
 * Drives the game by frames: stepFrame() switches scenes, reads input, advances timers and actions
 * by a fixed step, runs queued calls, draws, empties the autorelease pool and presents. Input
 * arrives in window pixels and is turned into design points by the viewport that updateViewport()
 * derives from the frame and design sizes. A scene asked for in replaceScene() waits in nextScene_
 * until the next step, so a scene is not torn down in the middle of its own update. Only the
 * queued calls are guarded by a mutex; the rest of the state belongs to the thread that steps the
 * frames.
 */
#include "engine/scene/Director.h"

#include <algorithm>
#include <chrono>

#include "engine/action/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/ScrollView.h"

namespace lark {

namespace {
// A software GL driver takes about 0.5-1 ms a megabyte of pixels: 2 MB a frame hands a raider's
// sheet (7 MB) over in four frames, none of them more than a couple of milliseconds longer.
constexpr size_t kUploadBytesPerFrame = size_t(2) << 20;

// Milliseconds since `mark`, which moves on to now.
double lap(std::chrono::steady_clock::time_point& mark) {
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - mark).count();
    // Moving the mark makes successive laps adjoin, so each stretch of a frame is counted once.
    mark = now;
    return ms;
}
}  // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes may still be released while the process exits.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : backend_(std::make_unique<HeadlessBackend>()),
      scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      focus_(std::make_unique<FocusNavigator>()) {
    updateViewport();
}

Director::~Director() = default;

void Director::tapAt(const Vec2& point) {
    // Its own id, so a finger down at the same time is not disturbed.
    constexpr int kTapTouchId = 1000;
    // The inverse of convertToGL(), so listeners get a window point that agrees with the design
    // point.
    const Vec2 window(point.x * viewportScale_ + viewport_.origin.x,
                      (designSize_.height - point.y) * viewportScale_ + viewport_.origin.y);
    eventDispatcher_->dispatchTouch(EventDispatcher::TouchPhase::BEGAN, kTapTouchId, point, window);
    eventDispatcher_->dispatchTouch(EventDispatcher::TouchPhase::ENDED, kTapTouchId, point, window);
}

void Director::setBackend(std::unique_ptr<Backend> backend) {
    // Null falls back to a headless device, which keeps backend_ non-null for the many places that
    // use it unchecked.
    backend_ = backend ? std::move(backend) : std::make_unique<HeadlessBackend>();
    updateViewport();
}

Size Director::getFrameSize() const {
    return backend_->getFrameSize();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    designSize_ = Size(width, height);
    updateViewport();
}

void Director::updateViewport() {
    Size frame = backend_->getFrameSize();
    // With an empty size the former viewport stays, so viewportScale_ never becomes zero and
    // convertToGL() can divide by it.
    if (designSize_.width <= 0 || designSize_.height <= 0 || frame.width <= 0 ||
        frame.height <= 0) {
        return;
    }
    // The smaller ratio lets the whole design fit. A 640 x 1136 design in a 1920 x 1136 frame has
    // ratios 3 and 1, so the scale is 1 and the viewport starts at x = 640, with 640 empty pixels
    // on either side.
    viewportScale_ = std::min(frame.width / designSize_.width, frame.height / designSize_.height);
    float w = designSize_.width * viewportScale_;
    float h = designSize_.height * viewportScale_;
    viewport_ = Rect((frame.width - w) * 0.5f, (frame.height - h) * 0.5f, w, h);
    backend_->setViewport(viewport_, designSize_);
}

Vec2 Director::convertToGL(const Vec2& windowPoint) const {
    // The viewport is centred, so its top margin equals its bottom one.
    float x = (windowPoint.x - viewport_.origin.x) / viewportScale_;
    float y = (windowPoint.y - viewport_.origin.y) / viewportScale_;
    // Window y grows downwards and design y upwards: in a 640 x 1136 frame at scale 1, window y 0
    // becomes design y 1136.
    return Vec2(x, designSize_.height - y);
}

void Director::replaceScene(Scene* scene) {
    // A null scene is ignored, and a second request before the next frame takes the place of the
    // first.
    if (scene) {
        safeAssign(nextScene_, scene);
    }
}

void Director::performInMainThread(std::function<void()> call) {
    std::lock_guard lock(queueMutex_);
    queuedCalls_.push_back(std::move(call));
}

void Director::setLifecycleCallbacks(std::function<void()> onBackground,
                                     std::function<void()> onForeground) {
    onBackground_ = std::move(onBackground);
    onForeground_ = std::move(onForeground);
}

void Director::stepFrame() {
    if (ended_) {
        return;
    }
    auto mark = std::chrono::steady_clock::now();
    FrameWork work;
    applyPendingScene();
    handleInput();
    // A stopped director leaves here after the scene switch and input, without counting a frame. A
    // quit event read just now also ends the step here, while end() called during the updates lets
    // the frame finish.
    if (!animating_ || ended_) {
        return;
    }
    work.scene = lap(mark);
    float dt = animationInterval_;
    scheduler_->update(dt);
    actionManager_->update(dt);
    runQueuedCalls();
    work.update = lap(mark);
    drawScene(work, mark);
    // Emptied after drawing, so autoreleased objects made during the updates last until the frame
    // is submitted.
    AutoreleasePool::getInstance().clear();
    work.pool = lap(mark);
    presentFrame(work, mark);
    lastFrameWork_ = work;
    ++totalFrames_;
}

void Director::applyPendingScene() {
    if (!nextScene_) {
        return;
    }
    Scene* incoming = nextScene_;
    // Cleared before any callback runs, so a replaceScene() made by one of them stays pending for
    // the next frame. The reference held by nextScene_ passes to runningScene_, hence no retain
    // here.
    nextScene_ = nullptr;
    if (Scene* outgoing = runningScene_) {
        // Done while the old scene's listeners are still registered, since cleanup() removes them.
        eventDispatcher_->cancelAllTouches();
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        outgoing->cleanup();
        outgoing->release();
        // Pictures only the old scene showed (its sheets' frames dropped, its sprites gone)
        // leave memory and the device with it; the new scene already holds what it uses.
        TextureCache::getInstance()->removeUnusedTextures();
    }
    runningScene_ = incoming;
    incoming->onEnter();
    incoming->onEnterTransitionDidFinish();
    if (sceneSwitchObserver_) {
        sceneSwitchObserver_(incoming, totalFrames_);
    }
}

void Director::handleInput() {
    InputEvent event;
    while (backend_->pollEvent(event)) {
        handleEvent(event);
    }
}

void Director::handleEvent(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    using Phase = EventDispatcher::TouchPhase;
    // Worked out for every kind of event, though only touches and the wheel use it.
    Vec2 location = convertToGL(event.windowPoint);
    switch (event.kind) {
        case Kind::TouchBegan:
            // A finger on the screen takes over from walking the buttons by key.
            focus_->clearFocus();
            eventDispatcher_->dispatchTouch(Phase::BEGAN, event.touchId, location,
                                            event.windowPoint);
            break;
        case Kind::TouchMoved:
            eventDispatcher_->dispatchTouch(Phase::MOVED, event.touchId, location,
                                            event.windowPoint);
            break;
        case Kind::TouchEnded:
            eventDispatcher_->dispatchTouch(Phase::ENDED, event.touchId, location,
                                            event.windowPoint);
            break;
        case Kind::TouchCancelled:
            eventDispatcher_->dispatchTouch(Phase::CANCELLED, event.touchId, location,
                                            event.windowPoint);
            break;
        case Kind::KeyPressed:
            // What no listener keeps for itself walks the buttons.
            if (!eventDispatcher_->dispatchKey(true, event.keyCode)) {
                focus_->keyPressed(event.keyCode);
            }
            break;
        case Kind::KeyReleased:
            eventDispatcher_->dispatchKey(false, event.keyCode);
            break;
        case Kind::TextInput:
            eventDispatcher_->dispatchText(event.text);
            break;
        case Kind::StickMoved:
            // Devices measure y down, the scene y up.
            eventDispatcher_->dispatchStick(Vec2(event.stick.x, -event.stick.y));
            break;
        case Kind::Quit:
            end();
            break;
        case Kind::FocusLost:
            eventDispatcher_->dispatchFocusLost();
            break;
        case Kind::Wheel:
            ScrollView::scrollUnder(FocusNavigator::walkedRoot(), location, event.wheel);
            break;
        case Kind::EnterBackground:
            if (onBackground_) {
                onBackground_();
            }
            break;
        case Kind::EnterForeground:
            if (onForeground_) {
                onForeground_();
            }
            break;
    }
}

void Director::runQueuedCalls() {
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard lock(queueMutex_);
        // Swapping under the lock and calling outside it lets a call use performInMainThread()
        // without deadlocking on the same mutex. What it queues goes into the emptied list and
        // runs in the next frame.
        calls.swap(queuedCalls_);
    }
    for (auto& call : calls) {
        call();
    }
}

void Director::drawScene(FrameWork& work, std::chrono::steady_clock::time_point& mark) {
    backend_->beginFrame();
    Renderer& renderer = backend_->getRenderer();
    // The byte budget spreads large pictures over several frames instead of holding up one.
    TextureCache::getInstance()->uploadDecodedTextures(renderer, kUploadBytesPerFrame);
    work.upload = lap(mark);
    if (runningScene_) {
        runningScene_->visit(renderer, AffineTransform::IDENTITY);
        focus_->draw(renderer);
    }
    renderer.flush();
    work.draw = lap(mark);
    backend_->submitFrame();
    work.submit = lap(mark);
}

void Director::presentFrame(FrameWork& work, std::chrono::steady_clock::time_point& mark) {
    if (presentWait_) {
        presentWait_();
    }
    // Timed apart from the rest because FrameWork::total() leaves the wait out.
    work.wait = lap(mark);
    backend_->endFrame();
    work.present = lap(mark);
}

void Director::reset() {
    if (nextScene_) {
        // This scene never entered, so it needs no exit or clean-up, only its reference given up.
        nextScene_->release();
        nextScene_ = nullptr;
    }
    if (Scene* outgoing = runningScene_) {
        runningScene_ = nullptr;
        outgoing->onExit();
        outgoing->cleanup();
        outgoing->release();
    }
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    eventDispatcher_->removeAllEventListeners();
    focus_->clearFocus();
    {
        std::lock_guard lock(queueMutex_);
        queuedCalls_.clear();
    }
    // Emptied before the old backend is replaced, so textures dying here still find the device
    // that holds their handles.
    AutoreleasePool::getInstance().clear();
    backend_ = std::make_unique<HeadlessBackend>();
    designSize_ = Size(640, 1136);
    updateViewport();
    animationInterval_ = 1.0f / 60.0f;
    animating_ = true;
    ended_ = false;
    totalFrames_ = 0;
    sceneSwitchObserver_ = nullptr;
    onBackground_ = nullptr;
    onForeground_ = nullptr;
    presentWait_ = nullptr;
}

}  // namespace lark
