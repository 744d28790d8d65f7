// The practice drill's schedule, on fixtures of whole operations and on simulated days of a
// learner answering the chooser's own problems.
#include "history/practice_chooser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/operation_id.h"
#include "history/progress.h"

namespace numerate::testing {
namespace {

using history::FactAnswer;
using history::FactState;
using history::Millis;
using history::PracticeChooser;

constexpr Millis kT0 = 1798113600000;  // 2026-12-24T12:00:00Z
constexpr Millis kMinute = 60'000;
constexpr Millis kDay = 86'400'000;

FactAnswer Answer(Millis at, bool right, double seconds, bool typed = true) {
    return {at, right, seconds, typed};
}

// An operation whose facts each have the given answers (by fact), judged at `now`.
history::OperationFluency Fluency(const std::map<int, std::vector<FactAnswer>>& facts, Millis now) {
    history::OperationFluency f;
    f.operationId = core::kMultiplication;
    f.judgedAt = now;
    for (int i = 0; i < history::kFacts; ++i) {
        auto it = facts.find(i);
        if (it != facts.end()) f.answers[static_cast<size_t>(i)] = it->second;
    }
    history::JudgeAll(f, 3.0);
    return f;
}

// Every fact answered right in 2 s on the two days before `now`: fluent and not due.
std::map<int, std::vector<FactAnswer>> AllFluent(Millis now) {
    std::map<int, std::vector<FactAnswer>> out;
    for (int i = 0; i < history::kFacts; ++i)
        out[i] = {Answer(now - 2 * kDay, true, 1.0), Answer(now - kDay, true, 1.0)};
    return out;
}

// Runs a drill of up to `problems` with answers from `answer`; returns the facts asked.
template <class AnswerFn>
std::vector<int> Drill(PracticeChooser& chooser, int problems, Millis& now, AnswerFn answer) {
    std::vector<int> asked;
    for (int i = 0; i < problems; ++i) {
        const auto fact = chooser.Next(now);
        if (!fact) break;
        asked.push_back(*fact);
        chooser.Answered(*fact, answer(*fact, now));
        now += 5000;
    }
    return asked;
}

TEST(PracticeChooser, AllFluentAndNothingDueSaysSoInsteadOfLooping) {
    const Millis now = kT0;
    PracticeChooser practice(Fluency(AllFluent(now), now), 3.0, [] { return 4; });
    EXPECT_FALSE(practice.Next(now).has_value());

    // The review asks facts already met, each once, the least sure first.
    PracticeChooser review(
        Fluency(AllFluent(now), now), 3.0, [] { return 4; }, history::AllFacts(),
        PracticeChooser::Mode::Review);
    Millis t = now;
    const auto asked = Drill(review, 40, t, [](int, Millis at) { return Answer(at, true, 1.0); });
    EXPECT_EQ(asked.size(), 40u);
    EXPECT_EQ(std::set<int>(asked.begin(), asked.end()).size(), asked.size());
}

TEST(PracticeChooser, AMissComesBackInTheDrillAndAgainNextSession) {
    Millis now = kT0;
    PracticeChooser chooser(Fluency({}, now), 3.0, [] { return 4; });
    std::vector<int> asked;
    int missed = -1;
    for (int i = 0; i < 12; ++i) {
        const int fact = *chooser.Next(now);
        asked.push_back(fact);
        const bool first = missed < 0;
        if (first) missed = fact;
        chooser.Answered(fact, Answer(now, !first, 1.0));
        now += 5000;
    }
    // Asked first, missed, back four problems later, then not again in the drill.
    EXPECT_EQ(asked[0], missed);
    EXPECT_EQ(asked[4], missed);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), missed), 2);
    for (size_t i = 1; i < asked.size(); ++i) EXPECT_NE(asked[i], asked[i - 1]);

    // The next day it is the first problem, right comeback or not.
    std::map<int, std::vector<FactAnswer>> facts;
    for (size_t i = 0; i < asked.size(); ++i)
        facts[asked[i]].push_back(Answer(kT0 + static_cast<Millis>(i) * 5000, !(i == 0), 1.0));
    const Millis tomorrow = kT0 + kDay;
    PracticeChooser next(Fluency(facts, tomorrow), 3.0, [] { return 4; });
    EXPECT_EQ(next.Next(tomorrow), missed);
}

TEST(PracticeChooser, OnlyTheChosenSetIsAsked) {
    history::FactSet sevens;
    for (int y = 1; y <= 10; ++y) sevens.set(static_cast<size_t>(history::FactIndex(7, y)));
    Millis now = kT0;
    PracticeChooser chooser(
        Fluency({}, now), 3.0, [] { return 4; }, sevens);
    const auto asked =
        Drill(chooser, 20, now, [](int, Millis at) { return Answer(at, true, 2.0); });
    ASSERT_FALSE(asked.empty());
    for (int f : asked) EXPECT_EQ(f / 10 + 1, 7) << f;
}

// Days of practice by a scripted learner through the chooser alone, as the game runs it:
// every drill starts from the answers so far, judged at its start.
struct Days {
    std::map<int, std::vector<FactAnswer>> answers;
    std::vector<std::map<int, int>> asksPerDay;
    std::set<int> everAsked;

    template <class AnswerFn>
    void Run(int days, int drillsADay, AnswerFn answer) {
        for (int d = 0; d < days; ++d) {
            Millis now = kT0 + d * kDay;
            std::map<int, int> today;
            for (int k = 0; k < drillsADay; ++k) {
                PracticeChooser chooser(Fluency(answers, now), 3.0, [] { return 4; });
                for (int i = 0; i < 20; ++i) {
                    const auto fact = chooser.Next(now);
                    if (!fact) break;
                    const FactAnswer a = answer(*fact, now);
                    chooser.Answered(*fact, a);
                    answers[*fact].push_back(a);
                    ++today[*fact];
                    everAsked.insert(*fact);
                    now += 6000;
                }
                now += 10 * kMinute;
            }
            asksPerDay.push_back(today);
        }
    }
    int MostAsksInADay() const {
        int most = 0;
        for (const auto& day : asksPerDay)
            for (const auto& [fact, n] : day) most = std::max(most, n);
        return most;
    }
};

TEST(PracticeChooser, ASlowLearnerStillMeetsNewFactsAndNoFactLoops) {
    // Every answer right, in 5 s: slower than the fluency time, so nothing ever becomes
    // fluent; new facts must still arrive and no fact be asked over and over.
    Days days;
    days.Run(7, 3, [](int, Millis at) { return Answer(at, true, 5.0); });
    EXPECT_EQ(days.everAsked.size(), 100u);
    EXPECT_LE(days.MostAsksInADay(), history::kDailyAsks);
    for (const auto& day : days.asksPerDay) EXPECT_GE(day.size(), 10u);
}

TEST(PracticeChooser, EveryFactIsAskedInTheFirstWeekAndNothingIsDrilledPastADailyCap) {
    // A learner who knows the facts it has met once and misses every new one first.
    Days days;
    std::set<int> met;
    days.Run(7, 2, [&](int fact, Millis at) {
        const bool known = met.count(fact) > 0;
        met.insert(fact);
        return Answer(at, known, known ? 1.5 : 4.0);
    });
    EXPECT_EQ(days.everAsked.size(), 100u);
    // Comebacks of misses apart, no fact is asked more than the cap in a day.
    EXPECT_LE(days.MostAsksInADay(), history::kDailyAsks + history::kComebacksPerDrill * 2);
}

TEST(PracticeChooser, AButtonOnlyHistoryNeverReadsAsFluent) {
    std::map<int, std::vector<FactAnswer>> facts;
    for (int i = 0; i < history::kFacts; ++i)
        for (int d = 5; d >= 1; --d) facts[i].push_back(Answer(kT0 - d * kDay, true, 1.0, false));
    const auto f = Fluency(facts, kT0);
    EXPECT_EQ(f.Score(), 0);
    // Not fluent, and not stuck: a typed practice drill asks them.
    PracticeChooser chooser(f, 3.0, [] { return 4; });
    EXPECT_TRUE(chooser.Next(kT0).has_value());
}

TEST(PracticeChooser, AFactNotAskedForAMonthFallsDueWithoutBeingAsked) {
    std::map<int, std::vector<FactAnswer>> facts = AllFluent(kT0);
    const int fact = history::FactIndex(6, 7);
    facts[fact] = {Answer(kT0 - 40 * kDay, true, 1.0), Answer(kT0 - 39 * kDay, true, 1.0)};
    const auto f = Fluency(facts, kT0);
    EXPECT_EQ(f.facts[static_cast<size_t>(fact)].state, FactState::Slipping);
    PracticeChooser chooser(f, 3.0, [] { return 4; });
    EXPECT_EQ(chooser.Next(kT0), fact);
    chooser.Answered(fact, Answer(kT0, true, 1.0));
    EXPECT_FALSE(chooser.Next(kT0 + 5000).has_value());
}

}  // namespace
}  // namespace numerate::testing
