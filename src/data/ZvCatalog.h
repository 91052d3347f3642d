// The read-only game catalog: stages, free-mode stages and groups, items, store offers and enemy
// role data, filled from the XML data files and looked up by id.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "data/ZvCatalogParser.h"
#include "data/ZvEnemyDirectGroup.h"
#include "data/ZvPropsItemInfo.h"
#include "data/ZvRefList.h"
#include "data/ZvRoleDataInfo.h"
#include "data/ZvStageInfo.h"
#include "data/ZvStoreItemInfo.h"

class ZvRoleModelInfo;

class ZvCatalog : public ZvCatalogParser {
  public:
    ZvCatalog() = default;
    ZvCatalog(const ZvCatalog&) = delete;
    ZvCatalog& operator=(const ZvCatalog&) = delete;
    virtual ~ZvCatalog();

    /// Reads a data file by name; by default through the engine's asset search paths.
    using FileReader = std::function<std::string(const std::string& name)>;
    void setFileReader(FileReader reader) { reader_ = std::move(reader); }
    const FileReader& getFileReader() const { return reader_; }

    // The files, each read whole and handed to its loader below.
    bool loadStageFile() { return loadNamed("md.dat", &ZvCatalog::loadStageInfos); }
    bool loadFreeModeFile() { return loadNamed("fm.dat", &ZvCatalog::loadFreeModeInfos); }
    bool loadStoreItemFile() { return loadNamed("sl.dat", &ZvCatalog::loadStoreItemInfos); }
    bool loadPropsItemFile() { return loadNamed("pl.dat", &ZvCatalog::loadPropsItemInfos); }
    bool loadRoleDataFile() { return loadNamed("rd.dat", &ZvCatalog::loadRoleDataInfos); }

    // Each loader parses one data file's text. A text without a root element loads nothing and
    // keeps what the container held; otherwise the container is refilled.
    bool loadStageInfos(const std::string& xml);      // md.dat
    bool loadFreeModeInfos(const std::string& xml);   // fm.dat
    bool loadStoreItemInfos(const std::string& xml);  // sl.dat
    bool loadPropsItemInfos(const std::string& xml);  // pl.dat
    bool loadRoleDataInfos(const std::string& xml);   // rd.dat

    ZvPropsItemInfo* getPropsInfo(int itemId) const;
    ZvStoreItemInfo* getStoreItemInfo(int storeId) const;
    ZvStageInfo* getStageInfoByID(int stageId) const;
    ZvStageInfo* getNextStageInfo(int stageId) const;
    /// A free-mode stage picked at random, or null when there is none.
    ZvStageInfo* getFreemodeStage() const;
    ZvRoleDataInfo* getRoleDataInfo(int roleId) const;
    ZvRoleModelInfo* getRoleModelInfo(int modelId) const;

    const std::map<int, ZvPropsItemInfo*>& getPropsItemMap() const { return propsItems_; }
    const ZvRefList<ZvStoreItemInfo>& getStoreItemList() const { return storeItems_; }
    const ZvRefList<ZvStageInfo>& getStageList() const { return stages_; }
    const ZvRefList<ZvStageInfo>& getFreeModeStageList() const { return freeModeStages_; }
    const ZvRefList<ZvEnemyDirectGroup>& getFreeModeGroupList() const { return freeModeGroups_; }
    const std::map<int, ZvRoleDataInfo*>& getRoleDataMap() const { return roleDatas_; }

    /// The role models are read by the role model catalog (el.dat), which fills this map and
    /// holds one reference per entry; the catalog only answers lookups from it.
    std::map<int, ZvRoleModelInfo*>& getRoleModelMap() { return roleModels_; }

  private:
    /// Reads the file and hands it to its loader; numbers beyond the limit are logged.
    bool loadNamed(const char* file, bool (ZvCatalog::*load)(const std::string&));
    FileReader reader_ = readAsset;
    static std::string readAsset(const std::string& name);

    std::map<int, ZvPropsItemInfo*> propsItems_;
    ZvRefList<ZvStoreItemInfo> storeItems_;
    ZvRefList<ZvStageInfo> stages_;
    ZvRefList<ZvStageInfo> freeModeStages_;
    ZvRefList<ZvEnemyDirectGroup> freeModeGroups_;
    std::map<int, ZvRoleModelInfo*> roleModels_;
    std::map<int, ZvRoleDataInfo*> roleDatas_;
};
