// How late the frame loop's wait wakes, with the kernel's usual time slices (the floor) and with
// the short ones the game asks for, on whatever load the machine has: two threads pace frames
// at 60 a second side by side, so both see the same load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/app/FramePacer.h"
#include "engine/platform/ThreadScheduling.h"

namespace {

using lark::FramePacer;
using Clock = FramePacer::Clock;

constexpr int kFrames = 600;                            // ten seconds at 60 a second
constexpr double kLateMs = 3.3;                         // late enough to push a frame over 20 ms
constexpr auto kWork = std::chrono::microseconds(800);  // about a battle frame's own work

// Paces kFrames frames as the game does and returns how late each wait woke, in ms.
std::vector<double> paceFrames(bool shortSlices) {
    if (shortSlices) {
        lark::ThreadScheduling::requestShortSlices(std::chrono::microseconds(500));
    }
    const auto interval =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    FramePacer pacer;
    std::vector<double> late;
    for (int frame = 0; frame < kFrames; ++frame) {
        late.push_back(pacer.waitForNextFrame(interval).lateMs);
        const auto until = Clock::now() + kWork;
        while (Clock::now() < until) {
        }
    }
    return late;
}

void report(benchmark::State& state, const char* name, std::vector<double> late) {
    std::sort(late.begin(), late.end());
    state.counters[std::string(name) + "_p99_ms"] = late[late.size() * 99 / 100];
    state.counters[std::string(name) + "_max_ms"] = late.back();
    state.counters[std::string(name) + "_over_3_3ms"] =
        double(std::count_if(late.begin(), late.end(), [](double ms) { return ms > kLateMs; }));
}

void BM_PacedWaitLateness(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> usual;
        std::vector<double> shortened;
        std::thread floor([&usual] { usual = paceFrames(false); });
        std::thread game([&shortened] { shortened = paceFrames(true); });
        floor.join();
        game.join();
        report(state, "usual_slices", usual);
        report(state, "short_slices", shortened);
    }
}
BENCHMARK(BM_PacedWaitLateness)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
