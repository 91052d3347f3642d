// The shared services of the game: the loaded catalog, the experience curve, first-launch
// defaults, the depth and scale mapping of the battle field, atlas and particle caches, and the
// once-per-second tick of the network time-outs.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "data/ZvCatalog.h"
#include "data/ZvToastBoard.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/base/Value.h"
#include "net/GameNetHelper.h"

class ZvGameDatas;

namespace lark {
class Node;
}

class ZvGameShared : public lark::Ref, public ZvCatalog {
  public:
    static ZvGameShared* getInstance();
    /// Loads fm.dat, pl.dat, sl.dat, the role models (el.dat) and rd.dat, in this order.
    static void loadGameDatas();
    ~ZvGameShared() override;

    /// The role model catalog registers how it reads el.dat; `loadGameDatas` runs it in turn.
    void setRoleModelLoader(std::function<void()> loader) { roleModelLoader_ = std::move(loader); }

    // Progression.
    static int getLevelUpExp(int level);
    /// Adds experience to the player; at most one level is gained per call.
    void addExp(int amount);
    /// The rule of `addExp` on given player data; true when a level was gained.
    static bool addExpTo(ZvGameDatas& datas, int amount);
    /// Three points in each attribute, 3 per level above the first unspent; then saves.
    void resetStatusPts();
    static void resetStatusPtsOf(ZvGameDatas& datas);
    /// First launch: the device language, the first stage opened, the status points reset.
    void initGameDefaultDatas();
    int getItemSellPrice(int itemId) const;

    // The battle field: depth z = 3 y, drawing order and on-screen scale by depth.
    static float getZbyY(float y) { return 3.0f * y; }
    static float getYbyZ(float z) { return z / 3.0f; }
    static lark::Vec2 getXZbyXY(lark::Vec2 point) { return {point.x, 3.0f * point.y}; }
    static float getViewScale(int z);
    static int getSceneFgZ(int z);
    static int getSceneBgZ(int z);

    // Pictures and resources.
    /// base + "_cn.png" for Chinese, base + ".png" for English and Japanese.
    static std::string getResNameML(const char* base);
    static std::string getResNameML(const char* base, int language);
    void addGameResFile(const char* plist) { addAtlas(gameAtlases_, plist); }
    void addMapResFile(const char* plist) { addAtlas(mapAtlases_, plist); }
    void removeGameResFile(const char* plist) { removeAtlas(gameAtlases_, plist); }
    void removeMapResFile(const char* plist) { removeAtlas(mapAtlases_, plist); }
    void clearGameResFile() { clearAtlases(gameAtlases_); }
    void clearMapResFile() { clearAtlases(mapAtlases_); }
    /// The atlases loaded for the current battle map.
    const std::set<std::string>& getMapResFiles() const { return mapAtlases_; }
    const std::set<std::string>& getGameResFiles() const { return gameAtlases_; }
    bool isMapResFileLoaded(const char* plist) const { return mapAtlases_.count(plist) > 0; }
    void preloadParticleFile(const char* file);
    /// The cached definition, read first when needed; an unreadable file gives an empty one.
    const lark::ValueMap& getLoadedParticle(const char* file);
    void clearParticleRes() { particles_.clear(); }

    // Messages.
    /// A text toast on `parent`, held for `holdSeconds` between its fade in and out.
    void showToastInfos(const char* text, lark::Node* parent, float holdSeconds);
    /// An item-received toast; nothing for coins or an item not in the catalog.
    void showToastGetProps(const ZvPropsItemGroup& group, lark::Node* parent, float holdSeconds);
    void showToastInfoDone(lark::Node* box) { toasts_.finish(box); }
    /// Saves the player's progress; when the save file cannot be written the player is told by
    /// a toast over `where` (the running scene when null). True when saved.
    bool saveGameData(lark::Node* where = nullptr);
    /// The toast that tells the player the progress could not be saved.
    void showSaveFailed(lark::Node* where);
    const ZvToastBoard& getToastBoard() const { return toasts_; }
    /// Writes the item's description into `node` from its top-left corner.
    /// `height` above 0 keeps the description inside that height too (shrinking it to fit).
    void fillItemInfoNode(int itemId, lark::Node* node, float width, bool unused,
                          float height = 0.0f);

    /// Once per second: the request manager's time-outs, then the downloads'.
    void onSecondEvent(float dt);

    /// Purchases are offered when the host supports them.
    bool isEnableIAP() const;

    // The leaderboard: the player is registered first when the save knows no player id yet,
    // and again (once per request) when the service answers that it knows no such player.
    void submitScore(int lbId, int score, GameNetHelper::SubmitCallback callback);
    void queryScore(int lbId, int startRank, int endRank, int lbType,
                    GameNetHelper::QueryCallback callback);
    void onRegPlayerCallback(int result, int playerId);
    GameNetHelper& getNetHelper() { return netHelper_; }

    float groundY = 0.0f;

  private:
    ZvGameShared();
    static void addAtlas(std::set<std::string>& atlases, const char* plist);
    static void removeAtlas(std::set<std::string>& atlases, const char* plist);
    static void clearAtlases(std::set<std::string>& atlases);

    std::function<void()> roleModelLoader_;
    ZvToastBoard toasts_;
    std::set<std::string> gameAtlases_;
    std::set<std::string> mapAtlases_;
    std::map<std::string, lark::ValueMap> particles_;

    enum PendingKind { PENDING_SUBMIT = 0, PENDING_QUERY = 1 };
    void sendScore(int lbId, int score, GameNetHelper::SubmitCallback callback,
                   bool mayRegisterAgain);
    void sendQuery(int lbId, int startRank, int endRank, int lbType,
                   GameNetHelper::QueryCallback callback, bool mayRegisterAgain);
    void registerPlayer();
    GameNetHelper netHelper_{1, 0};
    int pendingKind_ = PENDING_SUBMIT;
    int pendingArgs_[4] = {0, 0, 0, 0};
    GameNetHelper::SubmitCallback pendingSubmit_;
    GameNetHelper::QueryCallback pendingQuery_;
};

// The catalog loaders: each reads its data file through the asset search paths into the shared
// catalog. md.dat is read on demand by the player data.
void getStageInfoDatas();
void getFreeModeStageInfoDatas();
void getStoreItemInfoDatas();
void getPropsItemInfoDatas();
void getRoleDataInfoDatas();
