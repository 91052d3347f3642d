// What one request costs the service's rate limiter while it holds many client addresses, all
// still short of tokens (the case a client with many addresses makes), against the floor: the
// same request when the limiter holds a single address.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "server/RateLimiter.h"

namespace {

using namespace std::chrono_literals;

void BM_AllowAmongHeldAddresses(benchmark::State& state) {
    const auto held = static_cast<size_t>(state.range(0));
    RateLimiter limiter(50, 100, RateLimiter::DEFAULT_MAX_ADDRESSES);
    std::vector<std::string> addresses;
    for (size_t i = 0; i < held; ++i) {
        addresses.push_back("10." + std::to_string(i / 65536) + "." +
                            std::to_string(i / 256 % 256) + "." + std::to_string(i % 256));
    }
    auto now = RateLimiter::Clock::time_point{} + 1h;
    for (const std::string& address : addresses) {
        for (int i = 0; i < 100; ++i) {
            limiter.allow(address, now);  // drained: no sweep may forget it
        }
    }
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(limiter.allow(addresses[next], now));
        next = next + 1 == held ? 0 : next + 1;
    }
    state.counters["held"] = static_cast<double>(limiter.addressCount());
}
BENCHMARK(BM_AllowAmongHeldAddresses)->Arg(1)->Arg(10000)->Arg(99000);

}  // namespace

BENCHMARK_MAIN();
