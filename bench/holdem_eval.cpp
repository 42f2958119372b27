// The seven-card hand evaluator beside the plain one that tries all 21 five-card subsets, on the same
// random hands in the same run. Reported: hands a second on this core, and how many times the plain one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "cards/HandEvaluator.h"

namespace {

using Hand = std::array<cards::CardByte, 7>;

const std::vector<Hand>& hands() {
    static const std::vector<Hand> dealt = [] {
        std::vector<cards::CardByte> deck;
        for (int suit = 0; suit < 4; ++suit)
            for (int rank = 1; rank <= 13; ++rank) deck.push_back(static_cast<cards::CardByte>(suit << 4 | rank));
        std::mt19937 random(7);
        std::vector<Hand> out(1 << 16);
        for (Hand& hand : out) {
            std::shuffle(deck.begin(), deck.end(), random);
            std::copy_n(deck.begin(), 7, hand.begin());
        }
        return out;
    }();
    return dealt;
}

template <cards::HandValue (*Evaluate)(std::span<const cards::CardByte>)>
void Evaluate7(benchmark::State& state) {
    const auto& all = hands();
    std::uint64_t sum = 0;
    for (auto _ : state)
        for (const Hand& hand : all) sum += Evaluate(hand).bits;
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(all.size()));
}

void Fast(benchmark::State& state) { Evaluate7<cards::evaluate>(state); }
void AllSubsets(benchmark::State& state) { Evaluate7<cards::evaluateBySubsets>(state); }

}  // namespace

BENCHMARK(Fast)->Unit(benchmark::kMillisecond);
BENCHMARK(AllSubsets)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
