// How long the save checkpoint and the catalog's effect parsing take: a save is written to a
// temporary file, forced to the disk and renamed, so its cost is mostly the disk's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/ZvCatalogParser.h"
#include "save/ZvGameDataManager.h"

namespace {

std::string scratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "meadow-bench-XXXXXX").string();
    return std::string(mkdtemp(pattern.data())) + "/";
}

// A document the size of a player's save: the settings, 30 stages and 21 inventory slots.
void fillLikeASave(ZvGameDataManager& store) {
    for (int key = 0; key < 23; ++key) {
        store.setIntegerForKey(("key_" + std::to_string(key)).c_str(), key * 1000);
    }
    std::string stages, items;
    for (int i = 0; i < 30; ++i) {
        stages += std::to_string(i) + ",1,3,24500;";
    }
    for (int i = 0; i < 21; ++i) {
        items += std::to_string(i) + ",305,12;";
    }
    store.setStringForKey("stage_datas", stages);
    store.setStringForKey("ivt_items", items);
}

void BM_SaveCheckpoint(benchmark::State& state) {
    std::string folder = scratchFolder();
    std::time_t now = 0;
    ZvGameDataManager* store = ZvGameDataManager::create(folder, [&now] { return now += 11; });
    store->retain();
    lark::AutoreleasePool::getInstance().clear();
    fillLikeASave(*store);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->saveDataFile());
    }
    store->release();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveCheckpoint)->Unit(benchmark::kMillisecond);

void BM_OpenSave(benchmark::State& state) {
    std::string folder = scratchFolder();
    ZvGameDataManager* store = ZvGameDataManager::create(folder, [] { return 0; });
    store->retain();
    lark::AutoreleasePool::getInstance().clear();
    fillLikeASave(*store);
    store->saveDataFile();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->openDataFile());
    }
    store->release();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OpenSave)->Unit(benchmark::kMicrosecond);

void BM_ItemCommands(benchmark::State& state) {
    for (auto _ : state) {
        ZvRefList<ZvPropsCmdItem> commands;
        ZvCatalogParser::getItemCmdList("att,5|arr,60|psn,3,10|frz,2,7|dbl,0", commands);
        benchmark::DoNotOptimize(commands.size());
        lark::AutoreleasePool::getInstance().clear();
    }
}
BENCHMARK(BM_ItemCommands);

}  // namespace

BENCHMARK_MAIN();
