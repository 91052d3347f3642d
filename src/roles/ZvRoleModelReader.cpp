/*
 * Turns role model XML into a table of models keyed by npcId. The installed loader reads "el.dat"
 * as text, parses it and fills the table held by ZvGameShared; the other overloads do the same for
 * a table or text given by the caller. Each table entry owns one reference on its model, taken
 * while loading and given back by releaseRoleModels.
 */
#include "roles/ZvRoleModelReader.h"

#include <tinyxml2.h>

#include "data/ZvGameShared.h"
#include "engine/platform/FileUtils.h"
#include "roles/ZvXmlFields.h"

namespace {

using tinyxml2::XMLElement;
using F = ZvXmlFields;

void readActions(const XMLElement* actions, ZvRoleModelInfo* model) {
    for (const XMLElement* element = actions->FirstChildElement("action"); element;
         element = element->NextSiblingElement("action")) {
        auto* action = ZvRoleActionInfo::create();
        for (const XMLElement* key = element->FirstChildElement(); key;
             key = key->NextSiblingElement()) {
            if (F::named(key, "action_name")) {
                F::readText(key, action->actionName);
            } else if (F::named(key, "blend")) {
                // An action without a blend key keeps a null blend, so users of the action have to
                // allow for that.
                action->setBlend(ZvBlendShapeInfo::getBlendShapeInfoData(key));
            }
        }
        model->actions.pushBack(action);
    }
}

}  // namespace

void ZvRoleModelReader::installCatalogLoader() {
    ZvGameShared::getInstance()->setRoleModelLoader([] { getRoleModelInfoDatas(); });
}

bool ZvRoleModelReader::getRoleModelInfoDatas() {
    return getRoleModelInfoDatas(ZvGameShared::getInstance()->getRoleModelMap());
}

bool ZvRoleModelReader::getRoleModelInfoDatas(ZvRoleModelMap& table) {
    auto* files = lark::FileUtils::getInstance();
    return loadRoleModels(files->getStringFromFile(files->fullPathForFilename("el.dat")), table);
}

void ZvRoleModelReader::releaseRoleModels(ZvRoleModelMap& table) {
    for (auto& entry : table) {
        // The table holds plain pointers, so clearing it alone would leave the references
        // unreleased.
        entry.second->release();
    }
    table.clear();
}

bool ZvRoleModelReader::loadRoleModels(const std::string& xml, ZvRoleModelMap& table) {
    tinyxml2::XMLDocument document;
    document.Parse(xml.data(), xml.size());
    const XMLElement* root = document.RootElement();
    if (!root) {
        return false;
    }
    // Done only once a root element is found, so text without one leaves the old models in place.
    releaseRoleModels(table);
    for (const XMLElement* element = root->FirstChildElement("npc_info"); element;
         element = element->NextSiblingElement("npc_info")) {
        auto* model = ZvRoleModelInfo::create();
        parseRoleModelInfoData(element, model);
        // A new id starts as a null slot, and a repeated id gives up the earlier model's
        // reference. A model without an npc_id key is stored under 0.
        lark::safeAssign(table[model->npcId], model);  // the last model with an id wins
    }
    return true;
}

// Keys may come in any order, unknown ones are skipped, and a missing one leaves the field's
// default. A second actions key adds to the list instead of replacing it.
void ZvRoleModelReader::parseRoleModelInfoData(const XMLElement* element, ZvRoleModelInfo* model) {
    for (const XMLElement* key = element->FirstChildElement(); key;
         key = key->NextSiblingElement()) {
        if (F::named(key, "npc_id")) {
            F::readInt(key, model->npcId);
        } else if (F::named(key, "res_name")) {
            F::readText(key, model->resName);
        } else if (F::named(key, "radius")) {
            F::readFloat(key, model->radius);
        } else if (F::named(key, "height")) {
            F::readFloat(key, model->height);
        } else if (F::named(key, "bullet_tex")) {
            F::readText(key, model->bulletTex);
        } else if (F::named(key, "actions")) {
            readActions(key, model);
        }
    }
}
