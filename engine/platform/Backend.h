// The device under the director: a window with GL, or nothing at all (headless).
// The director asks it for input once per frame and hands it the frame to present.
#pragma once

#include <string>

#include "engine/base/Types.h"

namespace lark {

class Renderer;

/// Raw input as the device reports it, in window pixels (y down); the director converts
/// it to design points and dispatches it.
struct InputEvent {
    enum class Kind {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCancelled,
        KeyPressed,   ///< keyCode is one of the engine's KEY_CODE_* values
        KeyReleased,  ///< keyCode is one of the engine's KEY_CODE_* values
        TextInput,    ///< text holds the typed UTF-8 characters
        StickMoved,   ///< a game controller's left stick; stick holds x and y, each −1 to 1
                      ///< (y down, (0, 0) at rest)
        Quit,         ///< the window was closed: the director ends
        FocusLost,    ///< another window took the keyboard: a game in play pauses
        Wheel,        ///< the mouse wheel turned with the pointer at windowPoint; wheel holds
                      ///< the notches (x to the right, y away from the player)
        EnterBackground,
        EnterForeground,
    };
    Kind kind = Kind::Quit;
    int touchId = 0;
    Vec2 windowPoint;
    int keyCode = 0;
    std::string text;
    Vec2 stick;
    Vec2 wheel;
};

/// Where a window sits on the desktop and how big it is, in screen coordinates, and whether
/// it filled the screen or was maximised (the place and size are then the ones to come back to).
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    bool maximized = false;
};

class Backend {
  public:
    virtual ~Backend() = default;

    /// Size of the drawing surface in pixels.
    virtual Size getFrameSize() const = 0;
    /// Takes the next pending device event; false when there is none.
    virtual bool pollEvent(InputEvent& event) = 0;
    /// The renderer that draws this frame.
    virtual Renderer& getRenderer() = 0;
    /// Clears the surface before drawing a frame.
    virtual void beginFrame() = 0;
    /// Hands the drawn frame to the device, which starts drawing it, before it is shown
    /// (endFrame does it for a frame not yet handed over).
    virtual void submitFrame() {}
    /// Shows the drawn frame (swaps buffers).
    virtual void endFrame() = 0;
    /// Writes the last drawn frame as a PNG; false when the backend cannot.
    virtual bool saveScreenshot(const std::string& path) = 0;
    /// Sets the viewport that maps the design area onto the surface (letterboxing).
    virtual void setViewport(const Rect& pixels, const Size& designSize) = 0;
    /// The window's last place and size outside fullscreen, worth remembering for the next
    /// start; false for devices without a window on a screen.
    virtual bool getWindowPlacement(WindowPlacement&) const { return false; }
};

}  // namespace lark
