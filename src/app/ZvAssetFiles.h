// The files of one kind in an asset folder, for the checks behind --validate-assets.
#pragma once

#include <string>
#include <vector>

class ZvAssetFiles {
  public:
    /// Every file under `assetsRoot` (at any depth) whose extension is `extension` (".csb"),
    /// relative to the root and in name order, so a report reads the same on every machine.
    static std::vector<std::string> withExtension(const std::string& assetsRoot,
                                                  const std::string& extension);
};
