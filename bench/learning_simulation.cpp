// A learning simulation: a model learner practises the 100 multiplication facts for 100
// problems a day on a simulated clock, once with practice drills (the history's schedule,
// the real chooser) and once with 40-problem learn drills of multiplication (facts drawn at
// random, no fact twice in a drill). Reported: the days each needs until all 100 facts are
// fluent by the fluency view's own rule (last three answers right within 3 s). Deterministic
// for a seed; a few seconds.
//
// The model learner. Each fact has a memory stability S in days (none before the fact is
// first seen). Shown a fact last seen dt days ago, the learner recalls it with probability
//     p = exp(-dt / S)
// and then answers right in 1.5 s (within the fluency time). Otherwise it works the answer
// out: right in 5 s (slow) with probability 0.75, or wrong. After each problem the learner
// sees the right answer, so:
//     recalled:        S = S * 2.5             (a successful retrieval makes it last longer)
//     worked out:      S = max(S * 1.2, 0.02)  (about half an hour at first)
//     wrong:           S = max(S * 0.5, 0.02)
// so recall rises with each right answer and decays with the time since the fact was seen.
// Each day's 100 problems are asked from 17:00, 6 s apart, drills one after the other.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "history/fluency.h"

using namespace numerate;
using history::FactAnswer;
using history::Millis;

namespace {

constexpr Millis kDay = 86'400'000;
constexpr int kProblemsPerDay = 100;
constexpr Millis kProblemGap = 6000;
constexpr int kMaxDays = 365;
constexpr double kFluency = history::kDefaultFluencySeconds;

struct Learner {
    std::array<double, history::kFacts> stability{};  // days; 0: never seen
    std::array<Millis, history::kFacts> lastSeen{};
    std::mt19937 draw;

    explicit Learner(uint32_t seed) : draw(seed) {}

    FactAnswer Answer(int fact, Millis now) {
        std::uniform_real_distribution<double> u(0, 1);
        FactAnswer a{now, false, 0.0};
        double& s = stability[static_cast<size_t>(fact)];
        const double dt = static_cast<double>(now - lastSeen[static_cast<size_t>(fact)]) / static_cast<double>(kDay);
        const bool recalled = s > 0 && u(draw) < std::exp(-dt / s);
        if (recalled) {
            a.correct = true;
            a.seconds = 1.5;
            s *= 2.5;
        } else if (u(draw) < 0.75) {
            a.correct = true;
            a.seconds = 5.0;
            s = std::max(s * 1.2, 0.02);
        } else {
            a.seconds = 2.0;
            s = std::max(s * 0.5, 0.02);
        }
        lastSeen[static_cast<size_t>(fact)] = now;
        return a;
    }
};

struct Record {
    history::OperationFluency fluency;  // recent answers and statuses, as the history holds them

    void Add(int fact, const FactAnswer& a) {
        auto& recent = fluency.recent[static_cast<size_t>(fact)];
        recent.push_back(a);
        if (recent.size() > history::kRecentAnswers) recent.erase(recent.begin());
        fluency.facts[static_cast<size_t>(fact)] = history::Evaluate(recent, kFluency);
    }
    bool AllFluent() const { return fluency.Score() == history::kFacts; }
};

// Days until every fact is fluent with practice drills of 20 problems.
int DaysWithPractice(uint32_t seed) {
    Learner learner(seed);
    Record record;
    record.fluency.operationId = 3;
    std::mt19937 gaps(seed + 1);
    for (int day = 1; day <= kMaxDays; ++day) {
        Millis now = day * kDay + 17 * 3'600'000;
        for (int drill = 0; drill < kProblemsPerDay / 20; ++drill) {
            history::PracticeChooser chooser(record.fluency, kFluency,
                                             [&gaps] { return std::uniform_int_distribution<int>(3, 5)(gaps); });
            for (int k = 0; k < 20; ++k) {
                const int fact = chooser.Next(now);
                const FactAnswer a = learner.Answer(fact, now);
                chooser.Answered(fact, a);
                record.Add(fact, a);
                now += kProblemGap;
            }
        }
        if (record.AllFluent()) return day;
    }
    return kMaxDays + 1;
}

// Days until every fact is fluent with 40-problem learn drills of multiplication.
int DaysWithLearnDrills(uint32_t seed) {
    Learner learner(seed);
    Record record;
    std::mt19937 draw(seed + 2);
    for (int day = 1; day <= kMaxDays; ++day) {
        Millis now = day * kDay + 17 * 3'600'000;
        int asked = 0;
        while (asked < kProblemsPerDay) {
            std::vector<int> drill;  // no fact twice in one drill
            for (int k = 0; k < 40 && asked < kProblemsPerDay; ++k, ++asked) {
                int fact;
                do {
                    fact = std::uniform_int_distribution<int>(0, history::kFacts - 1)(draw);
                } while (std::find(drill.begin(), drill.end(), fact) != drill.end());
                drill.push_back(fact);
                record.Add(fact, learner.Answer(fact, now));
                now += kProblemGap;
            }
        }
        if (record.AllFluent()) return day;
    }
    return kMaxDays + 1;
}

void BM_LearningSimulation(benchmark::State& state) {
    constexpr uint32_t kSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8};
    double practice = 0, learn = 0;
    for (auto _ : state) {
        practice = learn = 0;
        for (uint32_t seed : kSeeds) {
            practice += DaysWithPractice(seed);
            learn += DaysWithLearnDrills(seed);
        }
    }
    state.counters["days_practice"] = practice / std::size(kSeeds);
    state.counters["days_learn_drills"] = learn / std::size(kSeeds);
}
BENCHMARK(BM_LearningSimulation)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
