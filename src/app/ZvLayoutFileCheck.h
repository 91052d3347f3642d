// The layout files shipped in the assets (".csb", docs/layout-format.md): each must read as a
// layout document; every node's class must have a reader; every frame, picture and font it
// names must be there; and every common property must read as its kind (the loader quietly
// keeps a node's own value for one that does not). Part of --validate-assets.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace lark {
struct LayoutNode;
}

class ZvLayoutFileCheck {
  public:
    /// Checks every ".csb" under `assetsRoot`; `frames` are the frame names its sheets define,
    /// files are looked up through the search paths already set. One line per problem,
    /// "file line N: why".
    static std::vector<std::string> run(const std::string& assetsRoot,
                                        const std::set<std::string>& frames);

  private:
    ZvLayoutFileCheck(const std::string& file, const std::set<std::string>& frames,
                      std::vector<std::string>& problems)
        : file_(file), frames_(frames), problems_(problems) {}

    void checkNode(const lark::LayoutNode& node);
    void checkProperties(const lark::LayoutNode& node);
    void checkReferences(const lark::LayoutNode& node);
    void problem(const lark::LayoutNode& node, const std::string& what);

    const std::string& file_;
    const std::set<std::string>& frames_;
    std::vector<std::string>& problems_;
};
