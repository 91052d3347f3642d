// What a layout file's named callbacks are bound to. A widget that names a callback gets it
// from the nearest node above it (or itself) that is a handler, else from the handler given
// to the loader; a name no handler knows leaves the widget without one.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace lark {

class LayoutCallbackHandler {
  public:
    using Callback = Widget::TouchCallback;
    virtual ~LayoutCallbackHandler() = default;
    /// The callback named `name` in the layout file; empty when there is none.
    virtual Callback onLocateCallback(const std::string& name) = 0;
};

}  // namespace lark
