// The particle definitions shipped under "particles/": each must read as a definition and name
// a picture that is there. Part of --validate-assets.
#pragma once

#include <string>
#include <vector>

class ZvParticleFileCheck {
  public:
    /// Checks every ".plist" in `folder` (a folder of the assets); pictures are looked up
    /// through the search paths already set. One line per problem, "particles/x.plist: why".
    static std::vector<std::string> run(const std::string& assetsRoot, const std::string& folder);
};
