// The windowed device: an SDL2 window with an OpenGL ES 2.0 context, drawn by the GL renderer.
// The design area is scaled to fit the window whole (show-all) and letterboxed, again after
// every resize. Works with SDL's offscreen video driver, which draws without a display.
#pragma once

#include <SDL.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Backend.h"
#include "engine/platform/SdlInputMapper.h"
#include "engine/platform/WindowBackend.h"

namespace lark {

class GLRenderer;

class SdlBackend : public Backend {
  public:
    /// Null (with the reason logged) when no window or no GL ES context can be had.
    static std::unique_ptr<SdlBackend> create(const WindowConfig& config);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    Size getFrameSize() const override { return frameSize_; }
    bool pollEvent(InputEvent& event) override;
    Renderer& getRenderer() override;
    void beginFrame() override;
    void submitFrame() override;
    void endFrame() override;
    bool saveScreenshot(const std::string& path) override;
    void setViewport(const Rect& pixels, const Size& designSize) override;
    bool getWindowPlacement(WindowPlacement& placement) const override;

    /// Between a window and the whole screen (F11 and Alt+Enter do it too).
    void toggleFullscreen();

    GLRenderer& getGLRenderer() { return *renderer_; }
    /// The design area's place on the drawable surface after the latest resize.
    const Rect& getCurrentViewport() const { return viewport_; }
    /// Frames presented so far.
    unsigned getFrameCount() const { return frameCount_; }

    /// Show-all: the largest centred rectangle of the design's shape inside `surface`.
    static Rect showAllViewport(Size surface, Size design);
    /// A drawable pixel on the letterboxed design area now (`current`) moved to where it lay
    /// when the director measured the surface (`original`), so a resize changes nothing for it.
    static Vec2 remapToOriginalViewport(Vec2 pixel, const Rect& current, const Rect& original);
    /// `wanted` shrunk, in its proportions, until it fits inside `usable`; as it is when it fits.
    static Size fitInside(Size wanted, Size usable);

  private:
    SdlBackend() = default;
    bool open(const WindowConfig& config);
    bool openWindowWithContext(const WindowConfig& config, Uint32 flags);
    /// The driver draws where no one sees it (offscreen, dummy).
    static bool isUnseenDriver();
    /// False when SDL fell back to a driver that shows nothing without being asked to.
    static bool isDriverOnPurpose();
    /// The display showing the top of a window placed so, -1 when none does.
    static int displayShowing(int x, int y, int width, int height);
    static bool isShownByADisplay(int x, int y, int width, int height);
    /// `config` with a size no larger than the usable area of the display it opens on.
    static WindowConfig fittedToItsDisplay(const WindowConfig& config);
    static bool isFullscreenToggle(const SDL_Event& event);
    void setIcon(const std::string& path);
    void onControllerPlugged(const SDL_ControllerDeviceEvent& device);
    WindowPlacement plainPlacement(const WindowConfig& config) const;
    void rememberPlacement();
    void onResize();
    Vec2 toDirectorPoint(Vec2 windowPoint) const;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<GLRenderer> renderer_;
    SdlInputMapper input_;
    std::deque<InputEvent> pending_;
    std::vector<ScreenshotRequest> screenshots_;

    Size frameSize_;
    Size windowSize_;
    Size drawableSize_;
    Size designSize_;
    Rect directorViewport_;
    Rect viewport_;
    unsigned frameCount_ = 0;
    bool submitted_ = false;  ///< this frame is already handed to the device
    bool videoStarted_ = false;
    bool onScreen_ = false;
    bool controllersStarted_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    WindowPlacement placement_;
};

}  // namespace lark
