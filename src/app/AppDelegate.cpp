/*
 * Takes the game from the engine's start to its first scene. The launch sets the design
 * resolution, the random seed and the asset search paths, loads the catalog and the saved
 * progress, and then opens the editor, a battle or the splash screen as the command line asks. The
 * opening comes last because a battle is looked up in the catalog loaded just before it. Going to
 * the background and back stops and restarts the director's animation.
 */
#include "app/AppDelegate.h"

#include <cstdio>

#include "app/GameOptions.h"
#include "app/SceneManager.h"
#include "app/SplashScene.h"
#include "app/ZvCompactPictures.h"
#include "app/ZvGameUtils.h"
#include "battle/ZvBattleLauncher.h"
#include "data/ZvGameShared.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "roles/ZvRoleModelReader.h"
#include "save/ZvGameDatas.h"
#include "scenes/ZvEditScene.h"

void AppDelegate::initGLContextAttrs() {
    lark::GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    setGLContextAttrs(attrs);
}

// The limits meet the middle without a jump: at a width of 640, ratio 1.5 is 960 and 1.775 is
// 1136. A 1080 x 1800 surface (1.667) gets about 1067, a 1080 x 2400 one (2.22) stays at 1136, and
// a 768 x 1024 one (1.33) gets 960.
float AppDelegate::designHeightForFrame(const lark::Size& frameSize) {
    float r = frameSize.height / frameSize.width;
    if (r > 1.775f) {
        return 1136.0f;
    }
    if (r < 1.5f) {
        return 960.0f;
    }
    return frameSize.height * 640.0f / frameSize.width;
}

bool AppDelegate::applicationDidFinishLaunching() {
    lark::Director* director = lark::Director::getInstance();
    const GameOptions& options = GameOptions::current();
    // The play area's height follows the surface's shape; a replay takes the recorded one's,
    // else a landscape record replayed in a tall window would play on another field.
    const bool recordSaysFrame = options.replayFrameWidth > 0 && options.replayFrameHeight > 0;
    const lark::Size shapedAfter =
        recordSaysFrame ? lark::Size(options.replayFrameWidth, options.replayFrameHeight)
                        : director->getFrameSize();
    director->setDesignResolutionSize(640.0f, designHeightForFrame(shapedAfter),
                                      lark::ResolutionPolicy::SHOW_ALL);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 60.0f);

    // Comes before any scene is built, so that the random draws made while building one also
    // repeat under the same --seed.
    if (options.hasSeed) {
        ZvGameUtils::setRandomSeed(options.seed);
    } else {
        ZvGameUtils::initRandomSeed();
    }

    lark::FileUtils::getInstance()->setSearchPaths({"scene_imgs", "scenes"});
    ZvCompactPictures::registerWith(*lark::TextureCache::getInstance());
    loadCatalogAndProgress();

    // The command line refuses --editor together with --start, so the order of these branches does
    // not have to choose between them.
    if (options.editor) {
        ZvEditScene* editor = ZvEditScene::createWithCsbFile();
        if (!editor) {
            std::fprintf(stderr, "--editor: the editor's layout cannot be built\n");
            return false;
        }
        SceneManager::getInstance()->gotoScene(editor);
    } else if (options.start.empty()) {
        director->runWithScene(SplashScene::scene());
    } else if (!ZvBattleLauncher::startBattle(options.start)) {
        // The format was checked with the command line; only the catalog knows the stages.
        std::fprintf(stderr, "--start: there is no %s\n", options.start.c_str());
        // Both failures return false; this flag is what tells a stage that does not exist from a
        // launch that broke.
        refusedCommandLine_ = true;
        return false;
    }
    return true;
}

void AppDelegate::loadCatalogAndProgress() {
    ZvGameShared::getInstance();
    ZvRoleModelReader::installCatalogLoader();
    ZvGameShared::loadGameDatas();
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    // The count goes up before it is tested: a stored 0 becomes 1 and brings the default progress,
    // while a stored 1 becomes 2 and leaves the loaded progress alone.
    datas->setLaunchCount(datas->getLaunchCount() + 1);
    if (datas->getLaunchCount() <= 1) {
        ZvGameShared::getInstance()->initGameDefaultDatas();  // the device language too
    }
}

void AppDelegate::applicationDidEnterBackground() {
    lark::Director::getInstance()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    lark::Director::getInstance()->startAnimation();
}
