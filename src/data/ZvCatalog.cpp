/*
 * Fills the game's containers from XML texts and answers lookups in them. A loader passes its text
 * to withRoot, whose callback clears the container and builds one record per element, mostly
 * through a field table that maps element names to setters. Lists keep their records in a
 * ZvRefList, while the item and role data maps hold one manual reference per entry, taken in
 * putRetained and given back in clearRetainedMap. Lookups return plain pointers without retaining
 * them, and a reload drops the catalog's references to the old records.
 */
#include "data/ZvCatalog.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <functional>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

using tinyxml2::XMLElement;

namespace {

// Maps an element name to the function that stores it in a record. A setter gets the whole
// element, not just its text, so that one like "el" can walk the children.
template <typename Record>
using FieldTable = std::unordered_map<std::string, std::function<void(Record&, const XMLElement*)>>;

// Makes a setter for an integer member of whatever width. toInt limits the number to +-MAX_NUMBER,
// but the cast then narrows it to the member's type, so a data file must keep a 16-bit member
// within its smaller range.
template <typename Record, typename Int>
auto intField(Int Record::*field) {
    return [field](Record& record, const XMLElement* element) {
        record.*field =
            static_cast<Int>(ZvCatalogParser::toInt(ZvCatalogParser::getNodeText(element)));
    };
}

// Stores the text with its white space, which withRoot tells the parser to keep, so stray blanks
// in a data file end up in the record.
template <typename Record>
auto textField(std::string Record::*field) {
    return [field](Record& record, const XMLElement* element) {
        record.*field = ZvCatalogParser::getNodeText(element);
    };
}

// Fills a new record from the field elements under `element`; unknown fields are skipped and a
// field given twice keeps its later value.
template <typename Record>
Record* readRecord(const XMLElement* element, const FieldTable<Record>& fields) {
    // Members that the data file does not mention keep the values create gave them.
    Record* record = Record::create();
    for (const XMLElement* field = element->FirstChildElement(); field;
         field = field->NextSiblingElement()) {
        auto setter = fields.find(field->Name());
        if (setter != fields.end()) {
            setter->second(*record, field);
        }
    }
    return record;
}

// Parses a data file (white space kept, entities decoded) and hands its root to `fill`; false,
// and nothing filled, when the document has no root element.
bool withRoot(const std::string& xml, const std::function<void(const XMLElement*)>& fill) {
    // The document lives only as long as this call, so fill must copy what it needs and keep no
    // element pointer. The setters store numbers and strings for that reason.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.Parse(xml.data(), xml.size());
    const XMLElement* root = document.RootElement();
    if (!root) {
        return false;
    }
    fill(root);
    return true;
}

// Builds a record from each direct child named `tag`, in file order, and leaves it to `add` to
// keep it. Callers must name Record themselves, because it cannot be deduced from a lambda passed
// as a std::function.
template <typename Record>
void forEachChild(const XMLElement* parent, const char* tag, const FieldTable<Record>& fields,
                  const std::function<void(Record*)>& add) {
    for (const XMLElement* element = parent->FirstChildElement(tag); element;
         element = element->NextSiblingElement(tag)) {
        add(readRecord(element, fields));
    }
}

template <typename Record>
void clearRetainedMap(std::map<int, Record*>& map) {
    // The map holds raw pointers, so clear() alone would drop them without giving back their
    // references.
    for (auto& [id, record] : map) {
        record->release();
    }
    map.clear();
}

// A later record with the same id replaces the earlier one.
template <typename Record>
void putRetained(std::map<int, Record*>& map, int id, Record* record) {
    record->retain();
    // emplace changes nothing when the id is already there and returns the old entry. If two
    // records carry id 7, the second is retained, the first released and the pointer swapped, so
    // the map still owns exactly one reference for 7.
    auto [it, inserted] = map.emplace(id, record);
    if (!inserted) {
        it->second->release();
        it->second = record;
    }
}

// Serves the stages of both md.dat and the free mode. Like the other field tables it is built on
// the first call and shared by later loads.
const FieldTable<ZvStageInfo>& stageFields() {
    static const FieldTable<ZvStageInfo> fields = {
        {"stage_id", intField(&ZvStageInfo::stage_id)},
        {"type", intField(&ZvStageInfo::type)},
        {"map_file", textField(&ZvStageInfo::map_file)},
        {"el",
         [](ZvStageInfo& stage, const XMLElement* list) {
             // Each group is kept as unparsed text. The groups are appended, so a second "el" in
             // one stage adds to the first, unlike a plain field, where the later value wins.
             for (const XMLElement* group = list->FirstChildElement("eg"); group;
                  group = group->NextSiblingElement("eg")) {
                 stage.enemyGroups.push_back(ZvCatalogParser::getNodeText(group));
             }
         }},
    };
    return fields;
}

// Nothing here checks item_id against the loaded items, so the offers can be read before or after
// them.
const FieldTable<ZvStoreItemInfo>& storeFields() {
    using S = ZvStoreItemInfo;
    static const FieldTable<S> fields = {
        {"store_id", intField(&S::store_id)},
        {"item_id", intField(&S::item_id)},
        {"item_count", intField(&S::item_count)},
        {"category", intField(&S::category)},
        {"price", intField(&S::price)},
        {"price_t", intField(&S::price_t)},
        {"price_str", textField(&S::price_str)},
        {"info_src", intField(&S::info_src)},
        {"icon", textField(&S::icon)},
        {"name", textField(&S::name)},
        {"name_cn", textField(&S::name_cn)},
        {"info", textField(&S::info)},
        {"info_cn", textField(&S::info_cn)},
        {"ms_pid", textField(&S::ms_pid)},
        {"google_pid", textField(&S::google_pid)},
        {"ios_pid", textField(&S::ios_pid)},
    };
    return fields;
}

const FieldTable<ZvPropsItemInfo>& propsFields() {
    using P = ZvPropsItemInfo;
    static const FieldTable<P> fields = {
        {"item_id", intField(&P::item_id)},  {"type", intField(&P::type)},
        {"sub_t", intField(&P::sub_t)},      {"use_t", intField(&P::use_t)},
        {"group", intField(&P::group)},      {"sell_p", intField(&P::sell_p)},
        {"icon", textField(&P::icon)},       {"name", textField(&P::name)},
        {"name_cn", textField(&P::name_cn)}, {"info", textField(&P::info)},
        {"info_cn", textField(&P::info_cn)}, {"effect", textField(&P::effect)},
    };
    return fields;
}

// "r,g,b": each number in one byte; a missing number gives 0.
lark::Color3B parseColor(const std::string& text) {
    std::vector<std::string> parts = ZvCatalogParser::split(text, ',');
    auto channel = [&parts](size_t i) {
        // The cast keeps the low byte: 255 stays 255, but 256 becomes 0. The text "255,128" gives
        // 255, 128, 0.
        return static_cast<uint8_t>(i < parts.size() ? ZvCatalogParser::toInt(parts[i]) : 0);
    };
    return {channel(0), channel(1), channel(2)};
}

// Two fields need setters of their own: color is split into three channels, and att_speed is a
// fraction that toInt would cut from 1.5 to 1.
const FieldTable<ZvRoleDataInfo>& roleFields() {
    using R = ZvRoleDataInfo;
    static const FieldTable<R> fields = {
        {"role_id", intField(&R::role_id)},
        {"role_model", intField(&R::role_model)},
        {"color",
         [](R& role, const XMLElement* e) {
             role.color = parseColor(ZvCatalogParser::getNodeText(e));
         }},
        {"role_type", intField(&R::role_type)},
        {"max_hp", intField(&R::max_hp)},
        {"speed_val", intField(&R::speed_val)},
        {"att_val", intField(&R::att_val)},
        {"att_speed",
         [](R& role, const XMLElement* e) {
             role.att_speed =
                 static_cast<float>(ZvCatalogParser::toDouble(ZvCatalogParser::getNodeText(e)));
         }},
        {"role_policy", intField(&R::role_policy)},
        {"re_exp", intField(&R::re_exp)},
        {"re_item", textField(&R::re_item)},
    };
    return fields;
}

// Scans from the front and stops at the first match. When a list holds an id twice the earlier
// record is found, whereas in the maps the later one has replaced it.
template <typename Record>
Record* firstWhere(const ZvRefList<Record>& list, const std::function<bool(const Record*)>& match) {
    for (Record* record : list) {
        if (match(record)) {
            return record;
        }
    }
    return nullptr;
}

// An unknown id gives null, so callers must test the result before using it.
template <typename Record>
Record* findInMap(const std::map<int, Record*>& map, int id) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

}  // namespace

std::string ZvCatalog::readAsset(const std::string& name) {
    return lark::FileUtils::getInstance()->getStringFromFile(name);
}

bool ZvCatalog::loadNamed(const char* file, bool (ZvCatalog::*load)(const std::string&)) {
    // The counter runs on for the whole program, so the difference across the load is what this
    // file added: from 3 before to 5 after, 2 are logged. Numbers clamped on another thread
    // meanwhile would be counted too.
    const size_t before = clampedNumbers();
    const bool loaded = (this->*load)(reader_(file));
    if (const size_t beyond = clampedNumbers() - before) {
        lark::log("%s: %zu numbers beyond +-%d clamped", file, beyond, MAX_NUMBER);
    }
    return loaded;
}

ZvCatalog::~ZvCatalog() {
    // These maps hold raw pointers retained by putRetained, so the references must be given back
    // before the maps go.
    clearRetainedMap(propsItems_);
    clearRetainedMap(roleDatas_);
}

bool ZvCatalog::loadStageInfos(const std::string& xml) {
    return withRoot(xml, [this](const XMLElement* root) {
        // Clearing inside the callback is what keeps the old stages when the text has no root.
        // Moved in front of withRoot, it would empty the list on a failed read.
        stages_.clear();
        forEachChild<ZvStageInfo>(root, "stage_info", stageFields(),
                                  [this](ZvStageInfo* stage) { stages_.pushBack(stage); });
    });
}

bool ZvCatalog::loadFreeModeInfos(const std::string& xml) {
    return withRoot(xml, [this](const XMLElement* root) {
        // The two sections may come in either order. A section is cleared only when it is met, so
        // a file without "el" leaves the old groups in place, and a section given twice keeps just
        // the content of its last occurrence.
        for (const XMLElement* child = root->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            if (std::string(child->Name()) == "stages") {
                freeModeStages_.clear();
                forEachChild<ZvStageInfo>(
                    child, "stage_info", stageFields(),
                    [this](ZvStageInfo* stage) { freeModeStages_.pushBack(stage); });
            } else if (std::string(child->Name()) == "el") {
                freeModeGroups_.clear();
                for (const XMLElement* eg = child->FirstChildElement("eg"); eg;
                     eg = eg->NextSiblingElement("eg")) {
                    ZvEnemyDirectGroup* group = ZvEnemyDirectGroup::create();
                    // The level is an attribute, not a child element. Attribute gives null when it
                    // is missing, and toInt turns that into 0.
                    group->level = toInt(eg->Attribute("level"));
                    group->enemyList = getNodeText(eg);
                    freeModeGroups_.pushBack(group);
                }
            }
        }
    });
}

bool ZvCatalog::loadStoreItemInfos(const std::string& xml) {
    return withRoot(xml, [this](const XMLElement* root) {
        storeItems_.clear();
        forEachChild<ZvStoreItemInfo>(
            root, "shop_info", storeFields(),
            [this](ZvStoreItemInfo* offer) { storeItems_.pushBack(offer); });
    });
}

bool ZvCatalog::loadPropsItemInfos(const std::string& xml) {
    return withRoot(xml, [this](const XMLElement* root) {
        clearRetainedMap(propsItems_);
        // The id is taken from the record itself, which works because forEachChild hands it over
        // after its fields have been read.
        forEachChild<ZvPropsItemInfo>(
            root, "item_info", propsFields(),
            [this](ZvPropsItemInfo* item) { putRetained(propsItems_, item->item_id, item); });
    });
}

bool ZvCatalog::loadRoleDataInfos(const std::string& xml) {
    return withRoot(xml, [this](const XMLElement* root) {
        clearRetainedMap(roleDatas_);
        forEachChild<ZvRoleDataInfo>(root, "role_data", roleFields(), [this](ZvRoleDataInfo* role) {
            putRetained(roleDatas_, role->role_id, role);
        });
    });
}

ZvPropsItemInfo* ZvCatalog::getPropsInfo(int itemId) const {
    return findInMap(propsItems_, itemId);
}

ZvStoreItemInfo* ZvCatalog::getStoreItemInfo(int storeId) const {
    return firstWhere<ZvStoreItemInfo>(storeItems_, [storeId](const ZvStoreItemInfo* offer) {
        return offer->store_id == storeId;
    });
}

ZvStageInfo* ZvCatalog::getStageInfoByID(int stageId) const {
    return firstWhere<ZvStageInfo>(
        stages_, [stageId](const ZvStageInfo* stage) { return stage->stage_id == stageId; });
}

ZvStageInfo* ZvCatalog::getNextStageInfo(int stageId) const {
    // Next means the id one higher, not the next place in the list: after 12 comes 13, and a gap
    // in the ids gives null even if higher stages exist.
    return getStageInfoByID(stageId + 1);
}

ZvStageInfo* ZvCatalog::getFreemodeStage() const {
    // An empty list has to leave here, since the remainder below would divide by zero.
    if (freeModeStages_.empty()) {
        return nullptr;
    }
    // lrand48 never gives a negative number, so the remainder is a valid index: with 4 stages, a
    // draw of 10 picks index 2.
    return freeModeStages_.at(static_cast<size_t>(lrand48()) % freeModeStages_.size());
}

ZvRoleDataInfo* ZvCatalog::getRoleDataInfo(int roleId) const {
    return findInMap(roleDatas_, roleId);
}

// Gives null until the map has been filled through getRoleModelMap, as none of the loaders here
// writes to it.
ZvRoleModelInfo* ZvCatalog::getRoleModelInfo(int modelId) const {
    return findInMap(roleModels_, modelId);
}
