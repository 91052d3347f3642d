// What it costs to get the game's pictures ready, against SDL_image decoding the same files in
// a plain loop (the floor), and what a raider's first appearance costs the frame that brings
// it on, with and without its sheet loaded ahead.
//
// - BM_SdlImageDecodeFloor: IMG_Load of every sheet's picture, one after another.
// - BM_LoadAllSheets: every sheet loaded as the game loads it (the atlas read, its frames made,
//   the picture decoded and premultiplied), one after another on this thread.
// - BM_LoadAllSheetsOnWorkers: the same with the texture cache decoding ahead on its workers,
//   as a drawing backend runs it, and this thread handing what they decoded to the device on
//   the offscreen GL surface, as each frame does; the time until every picture is there.
// - BM_RaiderArrives/N/preloaded: the longest of the first 30 frames, drawn on the offscreen
//   GL surface, after a raider of the N-th sheet walks onto a running scene with nothing of it
//   loaded before (0), or with its sheet asked for before and on the device, as a wave asks
//   for it 6 s ahead (1; the frames until then are not counted). Its
//   floor, "floor_ms", is the longest of 30 frames of the same scene just before, with nothing
//   arriving.
// - BM_ReadBruteBands/compact: the brute's sheet (the largest, 2048 x 1340) read in the
//   texture cache's bands of 256 KB as a decode worker reads them, as decoded (0, the floor) or
//   converted to the device's 16-bit RGBA 4:4:4:4 as well (1); "per_band" is the CPU time a band.
// - BM_UploadBruteBands/compact: the same bands handed to the device on the offscreen GL
//   surface, as the main thread hands them a frame at a time: 32-bit (0, the floor) or 16-bit
//   (1); "per_band" is the main thread's CPU time a band. Each run's room is made afresh, but
//   in memory the run before let go of: the driver finds its pages already touched.
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/ZvCompactPictures.h"
#include "data/ZvGameShared.h"
#include "data/ZvRoleDataInfo.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/PixelConverter.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "roles/ZvRoleModelInfo.h"
#include "roles/ZvRoleModelReader.h"
#include "roles/ZvRoleObj.h"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;
// Frames watched after a raider walks on: its fade-in is over well before, so its sheet has
// been drawn.
constexpr int kFramesWatched = 30;
// A wave asks for a raider's sheet 6 s before the raider is due.
constexpr int kWaveLeadFrames = 360;

struct Sheet {
    std::string plist;
    std::string picture;  ///< full path
};

// Every sprite sheet the game ships: the atlases whose picture sits beside them.
const std::vector<Sheet>& shippedSheets() {
    static const std::vector<Sheet> sheets = [] {
        std::vector<Sheet> found;
        for (const auto& entry : fs::recursive_directory_iterator(MEADOW_ASSETS_DIR)) {
            fs::path picture = entry.path();
            picture.replace_extension(".png");
            if (entry.path().extension() == ".plist" && fs::exists(picture)) {
                found.push_back(
                    {fs::relative(entry.path(), MEADOW_ASSETS_DIR).string(), picture.string()});
            }
        }
        return found;
    }();
    return sheets;
}

void useShippedAssets() {
    lark::FileUtils* files = lark::FileUtils::getInstance();
    files->setAssetsRoot(MEADOW_ASSETS_DIR);
    files->setSearchPaths({"scene_imgs", "scenes"});
    // As the game holds them on the device.
    ZvCompactPictures::registerWith(*lark::TextureCache::getInstance());
}

void forgetAllSheets() {
    lark::SpriteFrameCache::getInstance()->removeSpriteFrames();
    ZvGameShared::getInstance()->clearGameResFile();
    lark::TextureCache::getInstance()->removeAllTextures();
}

void BM_SdlImageDecodeFloor(benchmark::State& state) {
    for (auto _ : state) {
        for (const Sheet& sheet : shippedSheets()) {
            SDL_Surface* surface = IMG_Load(sheet.picture.c_str());
            benchmark::DoNotOptimize(surface);
            SDL_FreeSurface(surface);
        }
    }
    state.counters["sheets"] = double(shippedSheets().size());
}
BENCHMARK(BM_SdlImageDecodeFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void loadAllSheets(lark::SpriteFrameCache* frames) {
    for (const Sheet& sheet : shippedSheets()) {
        frames->addSpriteFramesWithFile(sheet.plist);
    }
}

void BM_LoadAllSheets(benchmark::State& state) {
    useShippedAssets();
    lark::TextureCache* cache = lark::TextureCache::getInstance();
    // Decoded where they are read, as a headless cache would leave them.
    const bool decodedAhead = cache->decodesAhead();
    cache->setDecodesAhead(false);
    for (auto _ : state) {
        loadAllSheets(lark::SpriteFrameCache::getInstance());
        for (const Sheet& sheet : shippedSheets()) {
            lark::Texture2D* texture = cache->getTextureForKey(sheet.picture);
            benchmark::DoNotOptimize(texture ? texture->getPixels().data() : nullptr);
        }
        state.PauseTiming();
        forgetAllSheets();
        state.ResumeTiming();
    }
    cache->setDecodesAhead(decodedAhead);
    state.counters["sheets"] = double(shippedSheets().size());
}
BENCHMARK(BM_LoadAllSheets)->Unit(benchmark::kMillisecond)->UseRealTime();

lark::Scene* sceneOnScreen();

// As a drawing backend runs it: the workers decode, the large sheets a band at a time, and the
// calling thread hands what is ready to the device, as each frame does, until all is there.
void BM_LoadAllSheetsOnWorkers(benchmark::State& state) {
    if (!sceneOnScreen()) {
        state.SkipWithError("no offscreen GL ES surface");
        return;
    }
    useShippedAssets();
    lark::TextureCache* cache = lark::TextureCache::getInstance();
    cache->setDecodesAhead(true);
    auto* window = static_cast<lark::SdlBackend*>(lark::Director::getInstance()->getBackend());
    lark::GLRenderer& renderer = window->getGLRenderer();
    for (auto _ : state) {
        loadAllSheets(lark::SpriteFrameCache::getInstance());
        std::vector<lark::Texture2D*> pictures;
        for (const Sheet& sheet : shippedSheets()) {
            if (lark::Texture2D* texture = cache->getTextureForKey(sheet.picture)) {
                pictures.push_back(texture);
            }
        }
        auto onDevice = [&] {
            return std::all_of(pictures.begin(), pictures.end(),
                               [&](lark::Texture2D* t) { return renderer.isOnDevice(*t); });
        };
        while (!onDevice()) {
            cache->uploadDecodedTextures(renderer, SIZE_MAX);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        state.PauseTiming();
        forgetAllSheets();
        lark::AutoreleasePool::getInstance().clear();  // their rooms leave the device
        state.ResumeTiming();
    }
    state.counters["sheets"] = double(shippedSheets().size());
}
BENCHMARK(BM_LoadAllSheetsOnWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();

// One role data id per raider sheet, in sheet name order.
const std::vector<std::pair<std::string, int>>& raiderOfEachSheet() {
    static const std::vector<std::pair<std::string, int>> raiders = [] {
        useShippedAssets();
        ZvRoleModelReader::installCatalogLoader();
        ZvGameShared::loadGameDatas();
        ZvGameShared* shared = ZvGameShared::getInstance();
        std::map<std::string, int> bySheet;
        for (const auto& [id, data] : shared->getRoleDataMap()) {
            ZvRoleModelInfo* model = shared->getRoleModelInfo(data->role_model);
            if (model && !model->resName.empty()) {
                bySheet.emplace(model->resName, id);
            }
        }
        return std::vector<std::pair<std::string, int>>(bySheet.begin(), bySheet.end());
    }();
    return raiders;
}

// One window for every run: closing SDL's last window asks the game to quit.
lark::Scene* sceneOnScreen() {
    static lark::Scene* scene = []() -> lark::Scene* {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        lark::Director* director = lark::Director::getInstance();
        director->reset();
        lark::WindowConfig config;
        config.size = lark::Size(540, 960);
        std::unique_ptr<lark::SdlBackend> window = lark::SdlBackend::create(config);
        if (!window) {
            return nullptr;
        }
        director->setBackend(std::move(window));
        director->setDesignResolutionSize(640, 1136);
        lark::Scene* running = lark::Scene::create();
        running->retain();
        director->runWithScene(running);
        director->stepFrame();
        return running;
    }();
    return scene;
}

// The longest of the next frames drawn, in seconds, with `role` (if any) updated in each.
double longestFrame(ZvRoleObj* role) {
    double longest = 0;
    for (int frame = 0; frame < kFramesWatched; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        if (role) {
            role->update(kFrame);
        }
        lark::Director::getInstance()->stepFrame();
        longest = std::max(
            longest,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return longest;
}

void BM_RaiderArrives(benchmark::State& state) {
    const auto& raiders = raiderOfEachSheet();
    const size_t which = size_t(state.range(0));
    if (which >= raiders.size()) {
        state.SkipWithError("the catalog has fewer raider sheets");
        return;
    }
    const int roleId = raiders[which].second;
    const bool preloaded = state.range(1) != 0;
    lark::Director* director = lark::Director::getInstance();
    lark::Scene* scene = sceneOnScreen();
    if (!scene) {
        state.SkipWithError("no offscreen GL ES surface");
        return;
    }
    ZvGameShared::getInstance()->groundY = 800.0f;
    double floorSum = 0;
    for (auto _ : state) {
        scene->removeAllChildrenWithCleanup(true);
        director->stepFrame();
        forgetAllSheets();
        if (preloaded) {
            // What a wave does 6 s before the raider comes: the sheet is asked for, decoded on
            // a worker a band at a time and handed to the device, a band a frame.
            ZvRoleObj::loadRoleSheets(roleId);
            lark::Texture2D* sheet = lark::TextureCache::getInstance()->getTextureForKey(
                std::string(MEADOW_ASSETS_DIR) + "/" + raiders[which].first + ".png");
            if (!sheet) {
                state.SkipWithError("the raider's sheet is not in the texture cache");
                break;
            }
            auto* window = static_cast<lark::SdlBackend*>(director->getBackend());
            for (int frame = 0;
                 frame < kWaveLeadFrames && !window->getGLRenderer().isOnDevice(*sheet); ++frame) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                director->stepFrame();
            }
        }
        // The floor: the same frames with nothing arriving.
        floorSum += longestFrame(nullptr);
        ZvRoleObj* role = ZvRoleObj::createRoleObj(roleId, 0);
        role->setCurPos({320, 600});
        scene->addChild(role);
        // As a wave puts a raider on the field: it plans its walk, which shows its first
        // action. Without a plan only a shooter (it shoots from where it stands) ever shows.
        role->updateNpcPolicy({});
        state.SetIterationTime(longestFrame(role));
        // Only a raider that was drawn measures anything (the scene holds nothing else).
        auto* window = static_cast<lark::SdlBackend*>(director->getBackend());
        if (window->getGLRenderer().getDrawCallCount() == 0) {
            state.SkipWithError("the raider was not drawn in its first frames");
            break;
        }
    }
    state.SetLabel(raiders[which].first);
    state.counters["floor_ms"] =
        1000.0 * floorSum / double(std::max<int64_t>(state.iterations(), 1));
    scene->removeAllChildrenWithCleanup(true);
    director->stepFrame();
    forgetAllSheets();
}
BENCHMARK(BM_RaiderArrives)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->ArgNames({"sheet", "preloaded"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(8);

const std::string kBrute = std::string(MEADOW_ASSETS_DIR) + "/en_brute.png";

lark::DeviceFormat formatOf(const benchmark::State& state) {
    return state.range(0) != 0 ? lark::DeviceFormat::Rgba4444 : lark::DeviceFormat::Rgba8888;
}

// The brute's sheet as the workers give it, a band of rows at a time: {first row, pixels}.
std::vector<std::pair<int, std::vector<uint8_t>>> bruteBands(lark::DeviceFormat format) {
    std::vector<std::pair<int, std::vector<uint8_t>>> bands;
    std::shared_ptr<lark::PictureDecoder::BandReader> reader =
        lark::PictureDecoder::BandReader::open(kBrute);
    if (!reader) {
        return bands;
    }
    const int rows = int(lark::TextureCache::kBandBytes / (size_t(reader->width()) * 4));
    while (reader->rowsRead() < reader->height()) {
        const int first = reader->rowsRead();
        std::vector<uint8_t> rgba = reader->readRows(rows);
        if (rgba.empty()) {
            return {};
        }
        if (format == lark::DeviceFormat::Rgba4444) {
            rgba = lark::PixelConverter::toRgba4444(
                rgba.data(), reader->width(), int(rgba.size() / (size_t(reader->width()) * 4)),
                first);
        }
        bands.emplace_back(first, std::move(rgba));
    }
    return bands;
}

void reportPerBand(benchmark::State& state, size_t bands) {
    // Seconds a band (printed with its unit, 995.2us).
    state.counters["per_band"] = benchmark::Counter(
        double(bands), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bands"] = double(bands);
}

void BM_ReadBruteBands(benchmark::State& state) {
    const lark::DeviceFormat format = formatOf(state);
    size_t bands = 0;
    for (auto _ : state) {
        bands = bruteBands(format).size();
        benchmark::DoNotOptimize(bands);
    }
    if (bands == 0) {
        state.SkipWithError("the brute's sheet cannot be read in bands");
        return;
    }
    reportPerBand(state, bands);
}
BENCHMARK(BM_ReadBruteBands)->Arg(0)->Arg(1)->ArgName("compact")->Unit(benchmark::kMillisecond);

void BM_UploadBruteBands(benchmark::State& state) {
    const lark::DeviceFormat format = formatOf(state);
    if (!sceneOnScreen()) {
        state.SkipWithError("no offscreen GL ES surface");
        return;
    }
    const auto bands = bruteBands(format);
    if (bands.empty()) {
        state.SkipWithError("the brute's sheet cannot be read in bands");
        return;
    }
    auto* window = static_cast<lark::SdlBackend*>(lark::Director::getInstance()->getBackend());
    lark::GLRenderer& renderer = window->getGLRenderer();
    for (auto _ : state) {
        state.PauseTiming();
        lark::Texture2D* sheet = lark::Texture2D::createWithFile(kBrute);
        sheet->retain();
        sheet->setDeviceFormat(format);
        // Its room is made when it is asked for, apart from the frames that fill it.
        renderer.reserveTexture(sheet);
        state.ResumeTiming();
        for (const auto& [first, pixels] : bands) {
            const int rows = int(pixels.size() / (size_t(sheet->getPixelsWide()) *
                                                  lark::PixelConverter::bytesPerPixel(format)));
            renderer.uploadRows(sheet, first, rows, pixels.data());
        }
        state.PauseTiming();
        sheet->release();
        lark::AutoreleasePool::getInstance().clear();  // its room leaves the device
        state.ResumeTiming();
    }
    reportPerBand(state, bands.size());
}
BENCHMARK(BM_UploadBruteBands)->Arg(0)->Arg(1)->ArgName("compact")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
