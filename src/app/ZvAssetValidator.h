// The content checker behind --validate-assets: reads every data file, role model, scene file
// and layout file with the game's own loaders and checks the references between them. The models,
// blends, sheets, pictures and scene files it checks itself; the data files' own rules,
// ZvCatalogCheck.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class ZvBlendShapeInfo;
class ZvRoleModelInfo;

namespace tinyxml2 {
class XMLElement;
}

class ZvAssetValidator {
  public:
    ZvAssetValidator() = default;
    ZvAssetValidator(const ZvAssetValidator&) = delete;
    ZvAssetValidator& operator=(const ZvAssetValidator&) = delete;

    /// Checks the assets under `assetsRoot` (the game's search paths are set on it) and returns
    /// every problem found, one line each; empty when the content is sound.
    std::vector<std::string> run(const std::string& assetsRoot);

    /// --validate-assets: prints each problem on its own line and a closing count; the exit
    /// status is 0 when there is none, 1 otherwise.
    static int runFromCommandLine(const std::string& assetsRoot);

  private:
    void problem(const std::string& where, const std::string& what);
    /// Runs one step and reports the numbers it met beyond the limit of data files (which the
    /// game clamps), those of nested steps left to them.
    void checkNumbers(const std::string& where, const std::function<void()>& step);

    void checkModel(const ZvRoleModelInfo* model);
    void checkScene(const std::string& file);
    void checkSceneFile(const std::string& file);

    /// Loads the sheets named by `names` and reports the ones that are missing.
    std::set<std::string> loadSheets(const std::string& where,
                                     const std::vector<std::string>& names);
    bool hasFrame(const std::string& name) const;
    /// The frames, shapes, events and delays of one blend. A role blend must have a body and a
    /// head shape on every frame; an obstacle blend at least one shape.
    void checkBlend(const std::string& where, const ZvBlendShapeInfo* blend, bool isRole);
    void checkPicture(const std::string& where, const std::string& file);

    std::vector<std::string> problems_;
    size_t clampsReported_ = 0;
    std::set<std::string> checkedScenes_;
    std::map<int, std::set<std::string>> modelActions_;
    std::set<std::string> loadedSheets_;
};
