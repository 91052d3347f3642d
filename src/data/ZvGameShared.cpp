/*
 * Keeps the state that outlives single scenes and the rules built on it: experience and status
 * points, battle-field scale and drawing order, loaded atlases and particles, toasts and
 * leaderboard requests. Player values are read from and written to ZvGameDatas, while item and
 * stage records come from the inherited catalog, so the loaders have to run before prices or item
 * descriptions are asked for. A leaderboard request goes out at once when a player id is saved;
 * otherwise it is parked in the pending fields, the player is registered, and onRegPlayerCallback
 * sends it or reports the failure.
 */
#include "data/ZvGameShared.h"

#include <algorithm>

#include "app/GameOptions.h"
#include "data/StringTable.h"
#include "data/ZvItemDescription.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/SpriteFrameCache.h"
#include "net/ZvDownloader.h"
#include "net/ZvNetwork.h"
#include "platform/ZvPlatforms.h"
#include "platform/ZvSound.h"
#include "save/ZvGameDatas.h"

namespace {

// The depth at which getViewScale reaches its smallest value and getSceneFgZ its lowest foreground
// order, so both mappings change together with it.
constexpr float FIELD_DEPTH = 3408.0f;
const char* const TICK_KEY = "ZvGameShared::onSecondEvent";

}  // namespace

// The object is created on first use and held by pointer, so no destructor runs for it at program
// exit. The constructor must not call back into this function, because the static is still being
// initialised at that point.
ZvGameShared* ZvGameShared::getInstance() {
    static ZvGameShared* shared = new ZvGameShared();
    return shared;
}

ZvGameShared::ZvGameShared() {
    // Left unset (as in tests), the client keeps the build setting.
    if (!GameOptions::current().leaderboardUrl.empty()) {
        netHelper_.setServiceUrl(GameOptions::current().leaderboardUrl);
    }
    // Target and key together identify this timer, and the destructor passes the same pair to
    // remove it. Without that removal the captured pointer would dangle.
    lark::Director::getInstance()->getScheduler()->schedule([this](float dt) { onSecondEvent(dt); },
                                                            this, 1.0f, false, TICK_KEY);
}

ZvGameShared::~ZvGameShared() {
    lark::Director::getInstance()->getScheduler()->unschedule(TICK_KEY, this);
}

// The role model loader is optional and has to be registered beforehand to take its turn ahead of
// the role data. The stage file is not part of this sequence; getStageInfoDatas loads it.
void ZvGameShared::loadGameDatas() {
    ZvGameShared* shared = getInstance();
    shared->loadFreeModeFile();
    shared->loadPropsItemFile();
    shared->loadStoreItemFile();
    if (shared->roleModelLoader_) {
        shared->roleModelLoader_();
    }
    shared->loadRoleDataFile();
}

// Experience needed to leave the given level, growing with its square: 120 at level 1, 2100 at
// level 10.
int ZvGameShared::getLevelUpExp(int level) {
    return static_cast<int>(20.0 * static_cast<double>(level) * level + 100.0);
}

void ZvGameShared::addExp(int amount) {
    if (addExpTo(*ZvGameDatas::getInstance(), amount)) {
        ZvSound::getInstance()->playGameSound("sounds/se_levelup");
    }
}

bool ZvGameShared::addExpTo(ZvGameDatas& datas, int amount) {
    int level = datas.getCurLevel().getNum();
    if (amount < 0 || level >= ZvGameDatas::MAX_LEVEL) {
        return false;  // level 90 is the top: no experience is collected there
    }
    // At level 1 with 100 collected, gaining 50 gives 150, which passes the threshold of 120: the
    // level becomes 2 and the counter restarts at 0. The lifetime total below still grows by the
    // full 50.
    int exp = datas.getExp().getNum() + amount;
    bool levelUp = exp >= getLevelUpExp(level);
    if (levelUp) {
        // What lies beyond the threshold is not carried into the new level.
        datas.setStatusPts(MyInt(datas.getStatusPts().getNum() + 3));
        // The level is stored before the status update, since the combat status is computed from
        // it.
        datas.setCurLevel(MyInt(level + 1));
        datas.updateCurPlayerStatus();
        exp = 0;
    }
    datas.setExp(MyInt(exp));
    datas.setStaticTotalExp(MyInt(datas.getStaticTotalExp().getNum() + amount));
    return levelUp;
}

void ZvGameShared::resetStatusPts() {
    resetStatusPtsOf(*ZvGameDatas::getInstance());
}

void ZvGameShared::resetStatusPtsOf(ZvGameDatas& datas) {
    // Matches the 3 points addExpTo grants per level gained: 0 at level 1, 27 at level 10. Points
    // already spent come back because the three attributes return to their starting value.
    datas.setStatusPts(MyInt(3 * (datas.getCurLevel().getNum() - 1)));
    datas.setBaseStr(MyInt(3));
    datas.setBaseAccr(MyInt(3));
    datas.setBaseCtrl(MyInt(3));
    if (!datas.FlushGameData()) {
        getInstance()->showSaveFailed(nullptr);
    }
}

void ZvGameShared::initGameDefaultDatas() {
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    // The game speaks English and Chinese: any other device language, Japanese included,
    // starts in English.
    datas->setCurLanguage(ZvPlatforms::getDeviceLanguage() == LANGUAGE_CHINESE ? LANGUAGE_CHINESE
                                                                               : LANGUAGE_ENGLISH);
    // The stage list is empty until the stage file has been loaded, and then no stage is opened
    // here.
    if (!getStageList().empty()) {
        getStageList().front()->stageState = 0;
    }
    // Comes last because it also saves, after the language and the first stage have been set.
    resetStatusPtsOf(*datas);
}

int ZvGameShared::getItemSellPrice(int itemId) const {
    const ZvPropsItemInfo* item = getPropsInfo(itemId);
    if (!item || item->sell_p < 1) {
        return 0;
    }
    // A quarter of the catalog price, rounded down but at least 1: a price of 10 sells for 2, a
    // price of 3 still for 1. Unknown items and those without a price give 0.
    return std::max(1, static_cast<int>(item->sell_p * 0.25));
}

// Squares a linear falloff, so size drops quickly at first and slowly far away: 1 at depth 0,
// about 0.255 at 1704. From 3408 on it stays at 0.0001, so the result never reaches zero.
float ZvGameShared::getViewScale(int z) {
    float b = std::max(0.0f, (FIELD_DEPTH - static_cast<float>(z)) / FIELD_DEPTH);
    float c = 0.99f * b + 0.01f;
    return c * c;
}

// Nearer things get a higher order and are drawn over farther ones: depth 0 gives 3509, depth 3408
// gives 101. Within that range the results stay above the background orders, which end at 99.
int ZvGameShared::getSceneFgZ(int z) {
    return static_cast<int>(FIELD_DEPTH - z) + 100 + 1;
}

// Background orders stay within 1 to 99. Depth 0 gives 10 and everything from 89 up gives 99,
// while negative depths fall below that: -1 gives 4, and -4 or less gives 1.
int ZvGameShared::getSceneBgZ(int z) {
    return z >= 0 ? std::min(z + 10, 99) : std::max(z + 5, 1);
}

std::string ZvGameShared::getResNameML(const char* base) {
    return getResNameML(base, ZvGameDatas::getInstance()->getCurLanguage());
}

std::string ZvGameShared::getResNameML(const char* base, int language) {
    std::string name = base ? base : "";
    switch (language) {
        case LANGUAGE_CHINESE:
            return name + "_cn.png";
        default:  // English, and Japanese, which reads the English texts and pictures
            return name + ".png";
    }
}

// The set records what was loaded through it, so adding a plist again does not load it twice.
// Loads are not counted: a single removeAtlas undoes any number of adds.
void ZvGameShared::addAtlas(std::set<std::string>& atlases, const char* plist) {
    if (plist && atlases.insert(plist).second) {
        lark::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
    }
}

// An unloaded atlas takes its picture with it once nothing shows it: a battle lets go of a
// raider sheet no raider still to come wears while it goes on.
void ZvGameShared::removeAtlas(std::set<std::string>& atlases, const char* plist) {
    // Only a plist recorded in this set is unloaded; for others the call does nothing.
    if (plist && atlases.erase(plist) > 0) {
        lark::SpriteFrameCache::getInstance()->unloadSpriteFramesFromFile(plist);
    }
}

void ZvGameShared::clearAtlases(std::set<std::string>& atlases) {
    for (const std::string& plist : atlases) {
        lark::SpriteFrameCache::getInstance()->unloadSpriteFramesFromFile(plist);
    }
    atlases.clear();
}

void ZvGameShared::preloadParticleFile(const char* file) {
    getLoadedParticle(file);
}

// The reference stays valid while other files are added, as map entries do not move, but
// clearParticleRes ends it. An empty result is cached as well, so a file that could not be read is
// not tried again until the cache is cleared.
const lark::ValueMap& ZvGameShared::getLoadedParticle(const char* file) {
    std::string name = file ? file : "";
    auto cached = particles_.find(name);
    if (cached == particles_.end()) {
        cached = particles_.emplace(name, lark::FileUtils::getInstance()->getValueMapFromFile(name))
                     .first;
    }
    return cached->second;
}

void ZvGameShared::showToastInfos(const char* text, lark::Node* parent, float holdSeconds) {
    toasts_.showText(text ? text : "", parent, holdSeconds);
}

bool ZvGameShared::saveGameData(lark::Node* where) {
    if (ZvGameDatas::getInstance()->FlushGameData()) {
        return true;
    }
    showSaveFailed(where);
    return false;
}

void ZvGameShared::showSaveFailed(lark::Node* where) {
    if (!where) {
        where = lark::Director::getInstance()->getRunningScene();
    }
    showToastInfos(StringTable::getInstance()->getRC("rs_txt_save_failed").c_str(), where, 3.0f);
}

void ZvGameShared::showToastGetProps(const ZvPropsItemGroup& group, lark::Node* parent,
                                     float holdSeconds) {
    const ZvPropsItemInfo* item = getPropsInfo(group.itemId);
    if (item) {
        toasts_.showItem(*item, group.count.getNum(), ZvGameDatas::getInstance()->getCurLanguage(),
                         StringTable::getInstance()->getRC("rs_txt_gotitem"), parent, holdSeconds);
    }
}

void ZvGameShared::fillItemInfoNode(int itemId, lark::Node* node, float width, bool, float height) {
    ZvItemDescription::fill(*this, *StringTable::getInstance(), itemId, node, width,
                            ZvGameDatas::getInstance()->getCurLanguage(), height);
}

void ZvGameShared::onSecondEvent(float dt) {
    ZvNetwork::checkTimeOutList(dt);
    ZvDownloader::checkTimeOutList(dt);
}

void ZvGameShared::submitScore(int lbId, int score, GameNetHelper::SubmitCallback callback) {
    sendScore(lbId, score, std::move(callback), true);
}

void ZvGameShared::queryScore(int lbId, int startRank, int endRank, int lbType,
                              GameNetHelper::QueryCallback callback) {
    sendQuery(lbId, startRank, endRank, lbType, std::move(callback), true);
}

// A service whose database was reset, or another service, does not know the saved id: the
// player is registered again under the saved name, once per request, and the request sent again.
void ZvGameShared::sendScore(int lbId, int score, GameNetHelper::SubmitCallback callback,
                             bool mayRegisterAgain) {
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    // An id of 0 means the player is not registered yet, and the request takes the parking path
    // below.
    if (int playerId = datas->getNetPlayerID()) {
        if (mayRegisterAgain) {
            callback = [this, lbId, score, callback = std::move(callback)](int code) mutable {
                if (code != GameNetHelper::RESULT_UNKNOWN_PLAYER) {
                    if (callback) {
                        callback(code);
                    }
                    return;  // the callback may have replaced this very function
                }
                // Clearing the id sends the repeated call down the registration path. The caller's
                // original callback is handed on unwrapped, so a second unknown-player answer
                // reaches the caller.
                ZvGameDatas::getInstance()->setNetPlayerID(0);
                sendScore(lbId, score, std::move(callback), false);
            };
        }
        // Set before each request, so that the current name and level are used even if they
        // changed since the last one.
        netHelper_.SetPlayer(playerId, datas->getPlayerName(), datas->getCurLevel().getNum());
        netHelper_.SubmitScore(lbId, score, std::move(callback));
        return;
    }
    // The kind tells onRegPlayerCallback how to read the shared argument array: a submit fills two
    // slots, a query four.
    pendingKind_ = PENDING_SUBMIT;
    pendingArgs_[0] = lbId;
    pendingArgs_[1] = score;
    pendingSubmit_ = std::move(callback);
    registerPlayer();
}

void ZvGameShared::sendQuery(int lbId, int startRank, int endRank, int lbType,
                             GameNetHelper::QueryCallback callback, bool mayRegisterAgain) {
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    if (int playerId = datas->getNetPlayerID()) {
        if (mayRegisterAgain) {
            // Same scheme as in sendScore: any answer except an unknown player goes straight to
            // the caller, and that one triggers a single new registration.
            callback = [this, lbId, startRank, endRank, lbType, callback = std::move(callback)](
                           int code, const RankListInfo& info) mutable {
                if (code != GameNetHelper::RESULT_UNKNOWN_PLAYER) {
                    if (callback) {
                        callback(code, info);
                    }
                    return;  // the callback may have replaced this very function
                }
                ZvGameDatas::getInstance()->setNetPlayerID(0);
                sendQuery(lbId, startRank, endRank, lbType, std::move(callback), false);
            };
        }
        netHelper_.SetPlayer(playerId, datas->getPlayerName(), datas->getCurLevel().getNum());
        // The leaderboard type comes before the ranks here but is last in this method's parameters
        // and in the pending arguments.
        netHelper_.QueryLeaderBoard(lbId, lbType, startRank, endRank, std::move(callback));
        return;
    }
    pendingKind_ = PENDING_QUERY;
    pendingArgs_[0] = lbId;
    pendingArgs_[1] = startRank;
    pendingArgs_[2] = endRank;
    pendingArgs_[3] = lbType;
    pendingQuery_ = std::move(callback);
    registerPlayer();
}

void ZvGameShared::registerPlayer() {
    netHelper_.RegPlayer(
        ZvGameDatas::getInstance()->getPlayerName(),
        [this](int result, int playerId) { onRegPlayerCallback(result, playerId); });
}

void ZvGameShared::onRegPlayerCallback(int result, int playerId) {
    // Taken out first: issuing the request again may remember a new one.
    GameNetHelper::SubmitCallback submit = std::move(pendingSubmit_);
    GameNetHelper::QueryCallback query = std::move(pendingQuery_);
    // A moved-from function has an unspecified state, so both slots are emptied explicitly.
    pendingSubmit_ = nullptr;
    pendingQuery_ = nullptr;
    if (result == 0) {
        // The id must be stored before the request is repeated; otherwise the send would find 0
        // and register once more.
        ZvGameDatas::getInstance()->setNetPlayerID(playerId);
        // The id was given just now: should the service still not know it, the request fails
        // rather than registering without end.
        if (pendingKind_ == PENDING_SUBMIT) {
            sendScore(pendingArgs_[0], pendingArgs_[1], std::move(submit), false);
        } else {
            sendQuery(pendingArgs_[0], pendingArgs_[1], pendingArgs_[2], pendingArgs_[3],
                      std::move(query), false);
        }
        return;
    }
    // The caller stops waiting with the registration's own result.
    if (pendingKind_ == PENDING_SUBMIT && submit) {
        submit(result);
    } else if (pendingKind_ == PENDING_QUERY && query) {
        // A failed registration has no ranks to show, so the query's caller gets an empty list
        // with the error code.
        query(result, RankListInfo());
    }
}

bool ZvGameShared::isEnableIAP() const {
    return ZvPlatforms::getInstance()->isSupportPurchase();
}

// These free functions let callers reload one data file at a time into the shared catalog.
void getStageInfoDatas() {
    ZvGameShared::getInstance()->loadStageFile();
}
void getFreeModeStageInfoDatas() {
    ZvGameShared::getInstance()->loadFreeModeFile();
}
void getStoreItemInfoDatas() {
    ZvGameShared::getInstance()->loadStoreItemFile();
}
void getPropsItemInfoDatas() {
    ZvGameShared::getInstance()->loadPropsItemFile();
}
void getRoleDataInfoDatas() {
    ZvGameShared::getInstance()->loadRoleDataFile();
}
