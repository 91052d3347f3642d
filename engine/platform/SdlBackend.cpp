#include "engine/platform/SdlBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/GLDriverPin.h"
#include "engine/platform/QuitSignals.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/TextureCache.h"

namespace lark {

Rect SdlBackend::showAllViewport(Size surface, Size design) {
    if (design.width <= 0 || design.height <= 0) {
        return Rect(0, 0, surface.width, surface.height);
    }
    const float scale = std::min(surface.width / design.width, surface.height / design.height);
    const float width = design.width * scale;
    const float height = design.height * scale;
    return Rect((surface.width - width) * 0.5f, (surface.height - height) * 0.5f, width, height);
}

std::unique_ptr<SdlBackend> SdlBackend::create(const WindowConfig& config) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    if (!backend->open(config)) {
        return nullptr;
    }
    return backend;
}

bool SdlBackend::open(const WindowConfig& config) {
    // A touch screen reports fingers; the mouse events it would also send are noise here.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("no video device: %s", SDL_GetError());
        return false;
    }
    videoStarted_ = true;
    if (!isDriverOnPurpose()) {
        log("no display to open a window on: start the game in a desktop session, choose a video "
            "driver with SDL_VIDEODRIVER (offscreen draws without a display), or use --headless");
        return false;
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    if (config.maximized) {
        flags |= SDL_WINDOW_MAXIMIZED;
    }
    const WindowConfig fitted = fittedToItsDisplay(config);
    if (!openWindowWithContext(fitted, flags)) {
        // Some desktop drivers offer GL ES only through EGL: try once more that way.
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!videoStarted_ || !openWindowWithContext(fitted, flags)) {
            return false;
        }
    }
    setIcon(config.iconPath);
    // SDL's own mapping database names the buttons of most controllers; SDL_GAMECONTROLLERCONFIG
    // adds more. Controllers plugged in now or later arrive as device-added events.
    controllersStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    onScreen_ = !isUnseenDriver();
    placement_ = plainPlacement(fitted);
    rememberPlacement();
    SDL_GL_MakeCurrent(window_, context_);
    // The application's clock paces the frames (and --fast runs uncapped), so a swap never
    // waits for the display as well.
    SDL_GL_SetSwapInterval(0);
    // Typing starts only when a text field asks for the keyboard.
    SDL_StopTextInput();

    renderer_ = std::make_unique<GLRenderer>();
    // Everything asked for will be drawn: decode it while the game goes on.
    TextureCache::getInstance()->setDecodesAhead(true);
    screenshots_ = config.screenshots;
    onResize();
    frameSize_ = drawableSize_;
    directorViewport_ = Rect(0, 0, frameSize_.width, frameSize_.height);
    input_.setPointMapping([this](Vec2 point) { return toDirectorPoint(point); });
    return true;
}

bool SdlBackend::isUnseenDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

bool SdlBackend::isDriverOnPurpose() {
    // Without a display SDL falls back to drivers that show nothing; a run that nobody sees
    // must have asked for that (tests and screenshots choose offscreen).
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return !isUnseenDriver() || (chosen && *chosen);
}

int SdlBackend::displayShowing(int x, int y, int width, int height) {
    // Enough of the title bar to grab it again must lie on the display.
    const SDL_Rect window{x, y, width, std::min(height, 40)};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        SDL_Rect common;
        if (SDL_GetDisplayUsableBounds(i, &bounds) == 0 &&
            SDL_IntersectRect(&window, &bounds, &common) && common.w >= 40 && common.h >= 20) {
            return i;
        }
    }
    return -1;
}

bool SdlBackend::isShownByADisplay(int x, int y, int width, int height) {
    return displayShowing(x, y, width, height) >= 0;
}

Size SdlBackend::fitInside(Size wanted, Size usable) {
    if (wanted.width <= 0 || wanted.height <= 0 || usable.width <= 0 || usable.height <= 0) {
        return wanted;
    }
    const float scale =
        std::min({1.0f, usable.width / wanted.width, usable.height / wanted.height});
    return Size(std::min(usable.width, std::round(wanted.width * scale)),
                std::min(usable.height, std::round(wanted.height * scale)));
}

WindowConfig SdlBackend::fittedToItsDisplay(const WindowConfig& config) {
    // A window remembered on a larger monitor (a laptop taken off its desk's screen) or asked
    // larger than the screen would open past its edges, out of reach of the pointer. Pictures
    // drawn where no one sees them keep the size asked for.
    WindowConfig fitted = config;
    const int display = config.hasPosition
                            ? displayShowing(config.x, config.y, int(config.size.width),
                                             int(config.size.height))
                            : 0;  // where a centred window opens
    SDL_Rect usable;
    if (isUnseenDriver() || SDL_GetDisplayUsableBounds(std::max(0, display), &usable) != 0) {
        return fitted;
    }
    fitted.size = fitInside(config.size, Size(float(usable.w), float(usable.h)));
    return fitted;
}

void SdlBackend::setIcon(const std::string& path) {
    if (path.empty()) {
        return;
    }
    if (SDL_Surface* icon = IMG_Load(path.c_str())) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    } else {
        log("window icon %s cannot be read", path.c_str());
    }
}

WindowPlacement SdlBackend::plainPlacement(const WindowConfig& config) const {
    // A window that opens full screen or maximised was never seen plain: its plain place is the
    // one it was asked for, else centred on its display.
    WindowPlacement placement{config.x, config.y, int(config.size.width), int(config.size.height)};
    SDL_Rect bounds;
    if (!config.hasPosition &&
        SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) == 0) {
        placement.x = bounds.x + (bounds.w - placement.width) / 2;
        placement.y = bounds.y + (bounds.h - placement.height) / 2;
    }
    return placement;
}

void SdlBackend::rememberPlacement() {
    if (SDL_GetWindowFlags(window_) &
        (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) {
        return;  // the place to come back to is the one before
    }
    SDL_GetWindowPosition(window_, &placement_.x, &placement_.y);
    SDL_GetWindowSize(window_, &placement_.width, &placement_.height);
}

bool SdlBackend::getWindowPlacement(WindowPlacement& placement) const {
    if (!onScreen_) {
        return false;  // an offscreen window has no place worth keeping
    }
    placement = placement_;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    placement.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    placement.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    return true;
}

void SdlBackend::onControllerPlugged(const SDL_ControllerDeviceEvent& device) {
    if (device.type == SDL_CONTROLLERDEVICEADDED) {
        // For an added device `which` is its index; from then on events name its instance.
        if (SDL_GameController* controller = SDL_GameControllerOpen(device.which)) {
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            if (!controllers_.emplace(id, controller).second) {
                SDL_GameControllerClose(controller);  // already open
            }
        }
        return;
    }
    auto found = controllers_.find(device.which);
    if (found == controllers_.end()) {
        return;
    }
    SDL_GameControllerClose(found->second);
    controllers_.erase(found);
    for (const InputEvent& released : input_.releaseController()) {
        pending_.push_back(released);
    }
}

void SdlBackend::toggleFullscreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    onResize();
}

bool SdlBackend::isFullscreenToggle(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) {
        return false;
    }
    const SDL_Keycode code = event.key.keysym.sym;
    const bool enter = code == SDLK_RETURN || code == SDLK_KP_ENTER;
    return code == SDLK_F11 || (enter && (event.key.keysym.mod & KMOD_ALT));
}

bool SdlBackend::openWindowWithContext(const WindowConfig& config, Uint32 flags) {
    // Asked again on every try: restarting the video subsystem forgets them.
    const GLContextAttrs& bits = config.contextAttrs;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, bits.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, bits.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, bits.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, bits.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, bits.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, bits.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const int width = int(config.size.width);
    const int height = int(config.size.height);
    const bool placed = config.hasPosition && isShownByADisplay(config.x, config.y, width, height);
    window_ = SDL_CreateWindow(config.title.c_str(), placed ? config.x : SDL_WINDOWPOS_CENTERED,
                               placed ? config.y : SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        log("no window: %s", SDL_GetError());
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        log("no OpenGL ES context: %s", SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    // The driver is loaded by now; a leak-checked build keeps it to the end (GLDriverPin.h).
    GLDriverPin::pinLoadedDrivers();
    return true;
}

SdlBackend::~SdlBackend() {
    for (auto& [id, controller] : controllers_) {
        SDL_GameControllerClose(controller);
    }
    if (controllersStarted_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    if (renderer_) {
        TextureCache::getInstance()->setDecodesAhead(false);
    }
    renderer_.reset();
    if (context_) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

Renderer& SdlBackend::getRenderer() {
    return *renderer_;
}

void SdlBackend::onResize() {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    windowSize_ = Size(float(w), float(h));
    SDL_GL_GetDrawableSize(window_, &w, &h);
    drawableSize_ = Size(float(w), float(h));
    input_.setWindowSize(windowSize_);
    renderer_->setSurfaceSize(w, h);
    if (designSize_.width > 0) {
        viewport_ = showAllViewport(drawableSize_, designSize_);
        renderer_->setViewport(viewport_, designSize_);
    }
}

// The director measured the surface once at start-up; after a resize the backend keeps that
// picture true by handing points over as they would lie on the original surface.
Vec2 SdlBackend::toDirectorPoint(Vec2 windowPoint) const {
    const float toDrawable = windowSize_.width > 0 ? drawableSize_.width / windowSize_.width : 1;
    return remapToOriginalViewport(windowPoint * toDrawable, viewport_, directorViewport_);
}

Vec2 SdlBackend::remapToOriginalViewport(Vec2 pixel, const Rect& current, const Rect& original) {
    if (current.size.width <= 0 || original.size.width <= 0) {
        return pixel;
    }
    // Both viewports are centred, so measuring y from the top or the bottom agrees.
    const float scale = original.size.width / current.size.width;
    return Vec2(original.origin.x + (pixel.x - current.origin.x) * scale,
                original.origin.y + (pixel.y - current.origin.y) * scale);
}

bool SdlBackend::pollEvent(InputEvent& event) {
    SDL_Event raw;
    if (QuitSignals::takeRequest()) {
        event = InputEvent{};
        event.kind = InputEvent::Kind::Quit;  // as closing the window
        return true;
    }
    input_.setTyping(SDL_IsTextInputActive() == SDL_TRUE);
    while (pending_.empty() && SDL_PollEvent(&raw)) {
        if (raw.type == SDL_WINDOWEVENT && (raw.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                            raw.window.event == SDL_WINDOWEVENT_RESIZED)) {
            onResize();
        }
        if (raw.type == SDL_WINDOWEVENT && (raw.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                            raw.window.event == SDL_WINDOWEVENT_MOVED)) {
            rememberPlacement();
        }
        if (raw.type == SDL_WINDOWEVENT) {
            for (const InputEvent& translated : input_.translateWindow(raw.window)) {
                pending_.push_back(translated);
            }
            continue;
        }
        if (raw.type == SDL_CONTROLLERDEVICEADDED || raw.type == SDL_CONTROLLERDEVICEREMOVED) {
            onControllerPlugged(raw.cdevice);
            continue;
        }
        // The window's own business: the game never hears these keys.
        if (isFullscreenToggle(raw)) {
            if (raw.type == SDL_KEYDOWN && raw.key.repeat == 0) {
                toggleFullscreen();
            }
            continue;
        }
        if (auto translated = input_.translate(raw)) {
            pending_.push_back(*translated);
        }
    }
    if (pending_.empty()) {
        return false;
    }
    event = pending_.front();
    pending_.pop_front();
    return true;
}

void SdlBackend::beginFrame() {
    renderer_->beginFrame();
}

void SdlBackend::submitFrame() {
    if (submitted_) {
        return;
    }
    submitted_ = true;
    renderer_->submitFrame();
    for (const ScreenshotRequest& request : screenshots_) {
        if (request.frame == frameCount_) {
            if (saveScreenshot(request.path)) {
                log("screenshot of frame %u written to %s", frameCount_, request.path.c_str());
            } else {
                log("cannot write the screenshot of frame %u to %s", frameCount_,
                    request.path.c_str());
            }
        }
    }
}

void SdlBackend::endFrame() {
    submitFrame();
    SDL_GL_SwapWindow(window_);
    submitted_ = false;
    ++frameCount_;
}

bool SdlBackend::saveScreenshot(const std::string& path) {
    return renderer_->saveScreenshot(path);
}

void SdlBackend::setViewport(const Rect& pixels, const Size& designSize) {
    directorViewport_ = pixels;
    designSize_ = designSize;
    viewport_ = showAllViewport(drawableSize_, designSize_);
    renderer_->setViewport(viewport_, designSize_);
}

}  // namespace lark
