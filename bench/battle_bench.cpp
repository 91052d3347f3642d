// The battle's frames on a field of standing roles, arrows in flight and slowing areas: whole
// headless frames of the director (the scene's update and once-per-second tick, the running
// actions, the scene walked for drawing with nothing drawn, and the autorelease pool emptied),
// as the game runs them with --headless.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/SceneManager.h"
#include "battle/ZvArrow.h"
#include "battle/ZvPlayScene.h"
#include "battle/ZvPropsInScene.h"
#include "data/ZvGameShared.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "roles/ZvRoleModelReader.h"
#include "save/ZvGameDatas.h"

using lark::Vec2;

namespace {

// The battle fixtures of the tests: a field with walls and a role that stands still.
const std::string kFixtures = std::string(MEADOW_ASSETS_DIR) + "/../tests/fixtures/battle";
constexpr int kStandingRole = 2;

// A save folder of this run's own, so benchmarks running side by side never share their saves;
// it is removed when the run ends.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "meadow-battle-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    /// The folder with a trailing separator, as the writable path wants it.
    std::string path() const { return path_ + "/"; }

  private:
    std::string path_;
};

const std::string& saveFolder() {
    static const ScratchFolder folder;
    static const std::string path = folder.path();
    return path;
}

class Field {
  public:
    Field(int roles, int arrows, int props) : arrows_(arrows) {
        lark::Director* director = lark::Director::getInstance();
        director->reset();
        const std::string& save = saveFolder();
        lark::FileUtils* files = lark::FileUtils::getInstance();
        files->setAssetsRoot(kFixtures);
        files->setSearchPaths({"scene_imgs", "scenes"});
        files->setWritablePath(save);
        ZvRoleModelReader::installCatalogLoader();
        ZvGameShared::loadGameDatas();
        ZvGameDatas* datas = ZvGameDatas::getInstance();
        datas->setIsTechAim(true);
        datas->setIsTechProps(true);
        datas->setCurGameMode(GAME_MODE_STAGE);
        datas->setTargetStage(1);
        datas->updateCurPlayerStatus();
        BaseScene* battle = ZvPlayScene::createPlayScene();
        SceneManager::getInstance()->gotoScene(battle);
        scene_ = static_cast<ZvPlayScene*>(battle);
        director->stepFrame();
        for (int i = 0; i < roles; ++i) {
            scene_->putRoleOnField(kStandingRole, Vec2(20.0f + 600.0f * (i % 25) / 25.0f,
                                                       100.0f + 500.0f * (i / 25 % 20) / 20.0f));
        }
        for (int i = 0; i < props; ++i) {
            scene_->plantTrapTo(Vec2(100.0f + 100.0f * i, 250.0f), ZvPropsInScene::TYPE_SLOWDOWN,
                                110.0f, 1e9f, 50);
        }
        topUpArrows();
    }

    /// One whole frame, then arrows to replace those that came down.
    void step() {
        lark::Director::getInstance()->stepFrame();
        topUpArrows();
    }

    ZvPlayScene* scene() const { return scene_; }

  private:
    void topUpArrows() {
        int flying = 0;
        for (ZvArrow* arrow : scene_->getArrows()) {
            flying += arrow->getCurState() == ARROW_STATE_FLYING ? 1 : 0;
        }
        for (; flying < arrows_; ++flying) {
            // Slow arrows over the field towards the far hills: they test every step.
            ZvArrow* arrow = ZvArrow::createArrow();
            arrow->setDelegate(scene_);
            scene_->getMapLayer()->addChild(arrow);
            const float x = 20.0f + static_cast<float>((next_ += 37) % 600);
            arrow->shootOut(Vec2(320, 0), Vec2(x, 1100), 300.0f, 0.0f, false);
            scene_->trackArrow(arrow);
        }
    }

    int arrows_;
    unsigned next_ = 0;
    ZvPlayScene* scene_ = nullptr;
};

void BM_BattleFrame(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<int>(state.range(2)));
    for (auto _ : state) {
        field.step();
    }
    state.counters["roles"] = static_cast<double>(field.scene()->getRoles().size());
    state.counters["arrows"] = static_cast<double>(field.scene()->getArrows().size());
    lark::Director::getInstance()->reset();
}

}  // namespace

// The fullest field the game allows, then growing fields up to the stress field.
BENCHMARK(BM_BattleFrame)
    ->Args({10, 30, 5})
    ->Args({50, 50, 5})
    ->Args({100, 100, 5})
    ->Args({250, 250, 5})
    ->Args({500, 500, 5})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
