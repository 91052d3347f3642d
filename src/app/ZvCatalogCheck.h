// The checks of the data files behind --validate-assets: items, store offers, role data,
// stages and free-mode groups, and the references between them. Told by the validator what
// actions each role model has, where problems go and how pictures and scene files are checked.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

class ZvCatalog;

class ZvCatalogCheck {
  public:
    /// The width of the design space the battle is laid out in.
    static constexpr float FIELD_WIDTH = 640.0f;

    struct Hooks {
        std::function<void(const std::string& where, const std::string& what)> problem;
        std::function<void(const std::string& where, const std::string& file)> checkPicture;
        std::function<void(const std::string& file)> checkScene;
    };

    /// `modelActions` holds the action names of every role model in el.dat, by model id.
    ZvCatalogCheck(const ZvCatalog& catalog,
                   const std::map<int, std::set<std::string>>& modelActions, Hooks hooks);

    void checkItems();
    void checkStore();
    void checkRoleData();
    void checkStages();
    void checkFreeMode();

  private:
    void problem(const std::string& where, const std::string& what) { hooks_.problem(where, what); }
    void checkEnemyList(const std::string& where, const std::string& list);

    const ZvCatalog& catalog_;
    const std::map<int, std::set<std::string>>& modelActions_;
    Hooks hooks_;
};
