// Does the practice drill teach? Simulated learners practise the 100 multiplication facts
// for weeks, taught by the game's own schedule (the memory model, the map's states and the
// PracticeChooser, exactly as a practice drill runs them), by uniform random practice, and by
// a reference that knows the learner's true memory; the table compares what they know.
//
//   numerate_bench_days_to_fluency [SEEDS [FIRST_SEED]]      (default 9 seeds from 1)
//
// Deterministic: the same seeds give the same table on the same build. Days are UTC.
//
// ---- The learners -----------------------------------------------------------------------
//
// Each fact has a memory trace with a half-life h (hours) and a last-seen time; recall at
// time t succeeds with probability p = 2^(-(t - seen) / h) (0 before the fact was ever
// learned). Two models, from the two families the literature on fact retrieval uses:
//
//   decay       forgetting with a spacing effect (an exponential forgetting curve whose
//               half-life grows most after a retrieval that was hard, as in the desirable-
//               difficulty and ACT-R accounts): a successful recall multiplies h by
//               1 + G (1 - p)  (cramming, when p is near 1, adds almost nothing); a failed
//               one, with the right answer shown, sets h back to H0 (re-encoding).
//   interference  the same, plus interference between neighbouring facts (the same first
//               factor, the second one apart, and the reverse: 6x7 beside 6x8, 7x7 and
//               7x6): each recall of a fact shortens the half-lives of its neighbours by a
//               factor 1 - I, and a failed answer is often a neighbour's product.
//
// Three learners: normal (H0 = 8 h, G = 3, recall in 0.8 s + lognormal(median 0.8 s)),
// slow (H0 = 4 h, G = 1.5, recall in 1.4 s + lognormal(1.2 s): a fifth of recalls take over
// 3 s) and fast (H0 = 16 h, G = 4, recall in 0.6 s + lognormal(0.6 s)). A fact not recalled
// is worked out: right with probability 0.85 in 2.5 s + lognormal(3 s), always slow. The
// true recall of a fact is the chance of a right answer within the 3 s fluency time: p times
// the chance that the recall is quick.
//
// ---- The day ----------------------------------------------------------------------------
//
// Each day at 17:00 the learner practises 5 or 10 minutes (answer times plus 1.5 s a
// problem), or one 20-problem drill. Practice: 20-problem drills chosen by PracticeChooser
// from every answer so far; when it has nothing more, the mixed review the drill offers.
// Uniform: 40-problem drills of facts drawn uniformly, none twice in a drill. Reference: the
// fact of the lowest true recall, never the one just asked. 30 days of practice, then a
// 30-day break.
//
// ---- The figures ------------------------------------------------------------------------
//
// recall 7/14/30: mean true recall of the 100 facts the next morning after day 7, 14, 30;
// after break: the same 30 days after day 30; days to .95: the first day whose next-morning
// recall reaches 0.95 (">30": not in 30 days); false fluent: the most facts over the 30 days
// that the map (the game's own rule over the answers) shows fluent while their true recall is
// under 0.5; max asks: the most asks of one fact in a day, less one for each miss of it that
// day (a miss's comeback); not-due time: the share of practice time on facts the map showed
// fluent and not due; unasked d7: facts never asked by the end of day 7. Medians over seeds.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "history/fluency.h"
#include "history/practice_chooser.h"

using namespace numerate;
using history::FactAnswer;
using history::Millis;

namespace {

constexpr Millis kHour = 3'600'000;
constexpr Millis kDay = 24 * kHour;
constexpr Millis kStart = 1798131600000;  // 2026-12-24T17:00:00Z
constexpr double kFluency = 3.0;
constexpr double kPause = 1.5;
constexpr int kDays = 30;
constexpr int kBreak = 30;
constexpr int kFacts = history::kFacts;

class Draw {
public:
    explicit Draw(uint64_t seed) : engine_(seed) {}
    double Uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    double Normal() {
        const double u = 1.0 - Uniform(), v = Uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }
    double LogNormal(double median, double sigma) { return median * std::exp(sigma * Normal()); }
    int Below(int n) { return static_cast<int>(Uniform() * n); }

private:
    std::mt19937_64 engine_;
};

struct Profile {
    const char* name;
    double h0;  // hours
    double growth;
    double recallBase, recallMedian;  // seconds
};
constexpr Profile kNormal{"normal", 24, 4.0, 0.8, 0.8};
constexpr Profile kSlow{"slow", 12, 3.0, 1.4, 1.2};
constexpr Profile kFast{"fast", 48, 5.0, 0.6, 0.6};

// The chance that a lognormal recall time base + LN(median, sigma) is within the fluency time.
double QuickShare(const Profile& p) {
    const double sigma = 0.4, room = kFluency - p.recallBase;
    if (room <= 0) return 0;
    const double z = std::log(room / p.recallMedian) / sigma;
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

class Learner {
public:
    Learner(const Profile& p, bool interference, uint64_t seed)
        : p_(p), interference_(interference), draw_(seed), quick_(QuickShare(p)) {}

    double Recall(int f, Millis t) const {
        const Trace& m = traces_[static_cast<size_t>(f)];
        if (m.half <= 0) return 0;
        return std::exp2(-static_cast<double>(t - m.seen) / static_cast<double>(kHour) / m.half);
    }
    double TrueRecall(int f, Millis t) const { return Recall(f, t) * quick_; }
    double MeanTrueRecall(Millis t) const {
        double sum = 0;
        for (int f = 0; f < kFacts; ++f) sum += TrueRecall(f, t);
        return sum / kFacts;
    }

    FactAnswer Ask(int f, Millis now) {
        Trace& m = traces_[static_cast<size_t>(f)];
        const double p = Recall(f, now);
        FactAnswer a{now, false, std::nullopt, true};
        if (draw_.Uniform() < p) {
            a.correct = true;
            a.seconds = p_.recallBase + draw_.LogNormal(p_.recallMedian, 0.4);
            m.half *= 1 + p_.growth * (1 - p);
            if (interference_)
                for (int n : Neighbours(f))
                    traces_[static_cast<size_t>(n)].half *= 1 - kInterference;
        } else {
            a.correct = draw_.Uniform() < 0.85;
            a.seconds = 2.5 + draw_.LogNormal(3.0, 0.5);
            // The answer worked out (or seen) encodes it again; what was there helps.
            m.half = std::max(p_.h0, m.half / 2);
        }
        m.seen = now;
        return a;
    }

private:
    static constexpr double kInterference = 0.03;
    struct Trace {
        double half = 0;  // hours; 0: never learned
        Millis seen = 0;
    };
    static std::vector<int> Neighbours(int f) {
        const int x = f / 10, y = f % 10;
        std::vector<int> out;
        for (int d : {-1, 1})
            if (y + d >= 0 && y + d < 10) out.push_back(x * 10 + y + d);
        if (x != y) out.push_back(y * 10 + x);
        return out;
    }
    Profile p_;
    bool interference_;
    Draw draw_;
    double quick_;
    std::array<Trace, kFacts> traces_{};
};

// The game's view of the answers: the map's states, judged as the game judges them.
history::OperationFluency Judge(const std::array<std::vector<FactAnswer>, kFacts>& answers,
                                Millis now) {
    history::OperationFluency f;
    f.operationId = 3;
    f.judgedAt = now;
    for (int i = 0; i < kFacts; ++i) {
        const auto& all = answers[static_cast<size_t>(i)];
        const size_t from =
            all.size() > history::kModelAnswers ? all.size() - history::kModelAnswers : 0;
        f.answers[static_cast<size_t>(i)].assign(all.begin() + static_cast<std::ptrdiff_t>(from),
                                                 all.end());
    }
    history::JudgeAll(f, kFluency);
    return f;
}

enum class Method { Practice, Uniform, Reference };
const char* Name(Method m) {
    return m == Method::Practice ? "practice" : m == Method::Uniform ? "uniform" : "reference";
}

struct Budget {
    const char* name;
    double seconds;  // 0: one drill
};

struct Result {
    double recall7 = 0, recall14 = 0, recall30 = 0, afterBreak = 0;
    int daysTo95 = kDays + 1;
    int falseFluent = 0, maxAsks = 0, unasked7 = 0;
    double notDueShare = 0;
};

Result Run(Method method, const Profile& profile, bool interference, Budget budget, uint64_t seed) {
    Learner learner(profile, interference, seed * 7919 + 17);
    Draw draw(seed * 104729 + 3);
    std::array<std::vector<FactAnswer>, kFacts> answers;
    Result r;
    double spent = 0, notDue = 0;
    std::vector<bool> everAsked(kFacts, false);
    for (int day = 0; day < kDays; ++day) {
        Millis now = kStart + day * kDay;
        std::array<int, kFacts> asks{}, misses{};
        double used = 0;
        int problems = 0;
        const int maxProblems = budget.seconds > 0 ? 100000 : 20;
        auto ask = [&](int f, const history::OperationFluency& seen) {
            const auto& status = seen.facts[static_cast<size_t>(f)];
            const FactAnswer a = learner.Ask(f, now);
            answers[static_cast<size_t>(f)].push_back(a);
            everAsked[static_cast<size_t>(f)] = true;
            ++asks[static_cast<size_t>(f)];
            if (!a.correct) ++misses[static_cast<size_t>(f)];
            const double t = *a.seconds + kPause;
            if (status.state == history::FactState::Fluent &&
                history::Retrievability(status.memory, now) >= history::kTargetRecall)
                notDue += t;
            spent += t;
            used += t;
            ++problems;
            now += static_cast<Millis>(t * 1000);
            return a;
        };
        auto more = [&] {
            return problems < maxProblems && (budget.seconds <= 0 || used < budget.seconds);
        };
        while (more()) {
            history::OperationFluency seen = Judge(answers, now);
            if (method == Method::Practice) {
                bool review = false;
                for (int pass = 0; pass < 2 && more(); ++pass) {
                    history::PracticeChooser chooser(
                        seen, kFluency, [&] { return 3 + draw.Below(3); }, history::AllFacts(),
                        review ? history::PracticeChooser::Mode::Review
                               : history::PracticeChooser::Mode::Practice);
                    int inDrill = 0;
                    while (inDrill < (review ? 10 : 20) && more()) {
                        const auto f = chooser.Next(now);
                        if (!f) break;
                        chooser.Answered(*f, ask(*f, seen));
                        ++inDrill;
                    }
                    if (inDrill == (review ? 10 : 20)) break;
                    if (review && inDrill == 0) {
                        problems = maxProblems;  // nothing left at all today
                        break;
                    }
                    review = true;  // nothing more: the offered review
                    seen = Judge(answers, now);
                }
            } else if (method == Method::Uniform) {
                std::vector<int> order(kFacts);
                for (int i = 0; i < kFacts; ++i) order[static_cast<size_t>(i)] = i;
                for (int i = 0; i < 40 && more(); ++i) {
                    const int j = i + draw.Below(kFacts - i);
                    std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
                    ask(order[static_cast<size_t>(i)], seen);
                }
            } else {
                int last = -1;
                for (int i = 0; i < 20 && more(); ++i) {
                    int best = -1;
                    for (int f = 0; f < kFacts; ++f)
                        if (f != last && (best < 0 || learner.TrueRecall(f, now) <
                                                          learner.TrueRecall(best, now)))
                            best = f;
                    ask(best, seen);
                    last = best;
                }
            }
        }
        for (int f = 0; f < kFacts; ++f)
            r.maxAsks =
                std::max(r.maxAsks, asks[static_cast<size_t>(f)] - misses[static_cast<size_t>(f)]);
        const Millis morning = kStart + (day + 1) * kDay - 8 * kHour;
        const double recall = learner.MeanTrueRecall(morning);
        if (day == 6) {
            r.recall7 = recall;
            r.unasked7 = static_cast<int>(std::count(everAsked.begin(), everAsked.end(), false));
        }
        if (day == 13) r.recall14 = recall;
        if (day == kDays - 1) r.recall30 = recall;
        if (recall >= 0.95 && r.daysTo95 > kDays) r.daysTo95 = day + 1;
        const history::OperationFluency map = Judge(answers, morning);
        int wrong = 0;
        for (int f = 0; f < kFacts; ++f)
            if (map.facts[static_cast<size_t>(f)].state == history::FactState::Fluent &&
                learner.TrueRecall(f, morning) < 0.5) {
                ++wrong;
            }
        r.falseFluent = std::max(r.falseFluent, wrong);
    }
    r.afterBreak = learner.MeanTrueRecall(kStart + (kDays + kBreak) * kDay - 8 * kHour);
    r.notDueShare = spent > 0 ? notDue / spent : 0;
    return r;
}

template <class T>
T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    setenv("TZ", "UTC", 1);
    tzset();
    const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const uint64_t first = argc > 2 ? static_cast<uint64_t>(std::atoll(argv[2])) : 1;
    const Budget budgets[] = {{"5 min", 300}, {"10 min", 600}, {"20 problems", 0}};
    const Profile* profiles[] = {&kNormal, &kSlow, &kFast};
    std::printf(
        "| memory | learner | a day | method | recall d7 | d14 | d30 | after break | days to .95 "
        "| false fluent | max asks | not-due time | unasked d7 |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (bool interference : {false, true})
        for (const Profile* profile : profiles)
            for (const Budget& budget : budgets)
                for (Method method : {Method::Practice, Method::Uniform, Method::Reference}) {
                    std::vector<double> r7, r14, r30, rb, share;
                    std::vector<int> d95, ff, asks, unasked;
                    for (int s = 0; s < seeds; ++s) {
                        const Result r = Run(method, *profile, interference, budget,
                                             first + static_cast<uint64_t>(s));
                        r7.push_back(r.recall7);
                        r14.push_back(r.recall14);
                        r30.push_back(r.recall30);
                        rb.push_back(r.afterBreak);
                        share.push_back(r.notDueShare);
                        d95.push_back(r.daysTo95);
                        ff.push_back(r.falseFluent);
                        asks.push_back(r.maxAsks);
                        unasked.push_back(r.unasked7);
                    }
                    const int days = Median(d95);
                    char d95s[16];
                    if (days > kDays)
                        std::snprintf(d95s, sizeof d95s, ">%d", kDays);
                    else
                        std::snprintf(d95s, sizeof d95s, "%d", days);
                    std::printf(
                        "| %s | %s | %s | %s | %.3f | %.3f | %.3f | %.3f | %s | %d | %d | %.0f %% "
                        "| %d |\n",
                        interference ? "interference" : "decay", profile->name, budget.name,
                        Name(method), Median(r7), Median(r14), Median(r30), Median(rb), d95s,
                        *std::max_element(ff.begin(), ff.end()),
                        *std::max_element(asks.begin(), asks.end()), 100 * Median(share),
                        Median(unasked));
                    std::fflush(stdout);
                }
    return 0;
}
