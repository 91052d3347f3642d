/*
 * Owns the single reader behind the layout loader's CLASS_NAME entry: registering builds it on
 * demand, and purging takes the entry out before destroying it.
 */
#include "scenes/EditSceneReader.h"

#include <memory>

#include "engine/layout/LayoutLoader.h"
#include "scenes/ZvEditScene.h"

namespace {

std::unique_ptr<EditSceneReader>& instance() {
    static std::unique_ptr<EditSceneReader> reader;
    return reader;
}

}  // namespace

EditSceneReader* EditSceneReader::getInstance() {
    if (!instance()) {
        instance() = std::make_unique<EditSceneReader>();
    }
    return instance().get();
}

void EditSceneReader::purge() {
    // The loader is given a raw pointer, so the entry goes before the reader does; another reader
    // registered under the name is left alone.
    if (lark::LayoutLoader::getInstance()->getReader(CLASS_NAME) == instance().get()) {
        lark::LayoutLoader::getInstance()->unregisterReader(CLASS_NAME);
    }
    instance().reset();
}

void EditSceneReader::registerReader() {
    lark::LayoutLoader::getInstance()->registerReader(CLASS_NAME, getInstance());
}

lark::Node* EditSceneReader::createNodeWithLayout(const lark::LayoutNode& layout) {
    ZvEditScene* scene = ZvEditScene::create(nullptr);
    if (scene) {
        setPropsWithLayout(scene, layout);
    }
    return scene;
}
