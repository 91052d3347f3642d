// Checks a screen's node tree as a player would read it: every text label lies wholly on the
// panel it stands on (the smallest picture under its anchor point) and on the screen, and
// covers no button but its own. Labels clipped away by a scrolling list are not looked at.
#pragma once

#include <string>
#include <vector>

namespace lark {
class Node;
}

namespace meadow::testing {

class LayoutCheck {
  public:
    /// One line per fault under `root`, naming the label's text and what it crosses.
    static std::vector<std::string> problems(const lark::Node* root);
};

}  // namespace meadow::testing
