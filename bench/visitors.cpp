// A customer's leaving in a store of 303 customers (the most clients.xml
// holds), every one of whom has come before: she leaves today's visitors
// and, with nobody waiting, the next visitors are picked (VisitorLeft), as
// the customer screen does when a visit ends. Timed at five points of a
// day, when 0, 75, 150, 225 and 300 customers have left, in two stores: one
// where no customer may come again (each has had her last visit), and one
// where all may, with chances of 1 to 100 percent. The counters give the
// median and the worst leaving in milliseconds, against the 30 ms frame.
//
// With unknown_ids, the player is read from a players file whose "Visitors"
// names a million ids of no customer (some 8 MB, an edited file) before the
// customers' own; load_ms is the time the player's record takes to read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "core/GRandom.h"
#include "game/app/GProfile.h"
#include "game/trade/GVisitors.h"
#include "platform/GHeadlessPlatform.h"

namespace {

constexpr int kCustomers = 303;

GString Id(int i) { return GString(("c" + std::to_string(i)).c_str()); }

// The store late in a day: the first `left` customers have left, the next
// one is on screen and about to leave, nobody else waits. Every customer
// has come, in the order of their ids; with a visited list of the player's
// own, that list stays as it is.
void SetUpDay(GProfile& profile, bool allMayCome, int left, bool ownVisitedList) {
    profile.clients.Clear();
    if (!ownVisitedList) profile.visitedClients.Clear();
    profile.leftToday.Clear();
    profile.todaysVisitors.Clear();
    profile.maxClients = 5;
    for (int i = 0; i < kCustomers; ++i) {
        GClientInfo client;
        client.id = Id(i);
        client.name = GString(("Customer " + std::to_string(i)).c_str());
        client.probability = i % 100 + 1;
        client.visits = 1;
        if (!allMayCome) client.maxVisits = 1;
        profile.clients.PushBack(client);
        if (!ownVisitedList) profile.visitedClients.PushBack(client.id);
        if (i < left) profile.leftToday.PushBack(client.id);
    }
    profile.todaysVisitors.PushBack(Id(left));
}

// A players file of one player whose "Visitors" names `unknown` ids of no
// customer, then every customer's.
GString PlayersFile(int unknown) {
    std::string visitors;
    for (int i = 0; i < unknown; ++i) visitors += "x" + std::to_string(i) + ",";
    for (int i = 0; i < kCustomers; ++i) visitors += "c" + std::to_string(i) + (i + 1 < kCustomers ? "," : "");
    return GString(("<UserProfiles Default=\"Ann\"><Profile iProfileName=\"Ann\"><Clients Visitors=\"" + visitors +
                    "\"/></Profile></UserProfiles>")
                       .c_str());
}

void BM_CustomerLeaves(benchmark::State& state) {
    const bool allMayCome = state.range(0) != 0;
    const int unknownIds = int(state.range(1));
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope(platform);
    platform.now = 5000;
    std::vector<double> times;
    GProfile player;
    if (unknownIds) {
        if (!player.Document().LoadFromText(PlayersFile(unknownIds)))
            state.SkipWithError("the players file does not parse");
        const auto begin = std::chrono::steady_clock::now();
        player.LoadParams(GString("Ann"));
        state.counters["load_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    }
    for (auto _ : state) {
        for (int left : {0, 75, 150, 225, 300}) {
            state.PauseTiming();
            GProfile profile;
            profile.visitedClients = player.visitedClients;
            SetUpDay(profile, allMayCome, left, unknownIds != 0);
            GRandom random{uint32_t(left)};
            platform.now += 60000;  // a leaving a minute
            state.ResumeTiming();
            const auto begin = std::chrono::steady_clock::now();
            VisitorLeft(profile, random);
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
            benchmark::DoNotOptimize(profile.todaysVisitors.Count());
            if (!allMayCome && !profile.todaysVisitors.IsEmpty()) state.SkipWithError("a customer came who may not");
            if (allMayCome && profile.todaysVisitors.IsEmpty()) state.SkipWithError("nobody came, though all may");
        }
    }
    const BenchSupport::FrameTimes summary = BenchSupport::Summarise(times);
    state.counters["median_ms"] = summary.median;
    state.counters["worst_ms"] = summary.worst;
}
BENCHMARK(BM_CustomerLeaves)
    ->ArgNames({"all_may_come", "unknown_ids"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1000000})
    ->Args({1, 1000000})
    ->Iterations(BenchSupport::Runs(3))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
