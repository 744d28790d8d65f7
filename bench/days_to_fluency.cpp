// How many days a model learner needs until all 100 multiplication facts are fluent, taught by
// the practice drill's schedule or by learn drills, over several seeds.
//
//   numerate_bench_days_to_fluency [SEEDS [FIRST_SEED [MAX_DAYS]]]     (default 9 seeds from 1, 180
//   days)
//
// Deterministic: the same seeds give the same days on the same build.
//
// ---- The learner ---------------------------------------------------------------------------
//
// Each fact f (per operation: 7 x 8 and 56 : 8 are two facts) carries k_f, the right answers
// given to it so far, and t_f, when it was last seen (asked, whatever the answer). Asked at
// time t, the learner recalls it with probability
//
//     p = 0                              when k_f = 0 (never got right: nothing to recall)
//     p = 2 ^ -((t - t_f) / h_f)         h_f = H0 * G ^ (k_f - 1),  H0 = 12 hours,  G = 2
//
// an exponential forgetting curve whose half-life doubles with each right answer (the simplest
// form of the usual finding that memory decays with time and each successful retrieval makes
// it last longer). H0: a fact worked out once is about half there again the same evening and
// mostly gone a few days later; G = 2: six right answers keep it half there after 16 days.
// Nothing else is modelled: no spacing effect beyond this, no interference between facts, no
// learning from a wrong answer, no fatigue; a division answer trains only its division fact.
//
//   recalled:     right, in 0.8 s + a lognormal time of median 0.8 s (sigma 0.4): a median
//                 of 1.6 s, over the 3 s fluency time about once in 150 answers;
//   not recalled: worked out, right with probability 0.85 (else the result plus or minus 1), in
//                 2.5 s + a lognormal time of median 3 s (sigma 0.5): a median of 5.5 s,
//                 always slower than the fluency time.
//
// Both are the times a child who types the answer shows on facts it knows and facts it has
// to count out; the 3 s fluency time is the default of the practice menu.
//
// ---- The day --------------------------------------------------------------------------------
//
// Every day at 17:00 the learner answers 100 problems, one after the other; each takes its
// answer time plus 1.5 s for the check's pause and the next problem's appearance. Drills run
// back to back; a drill that would pass the day's 100th problem is left there (its answers
// count, as they do in the game). Every answer is written to a real history database (a
// temporary file) through the game's store, and after each day the facts are read back and
// judged by the fluency view's own rule (ReadFluency, Evaluate); the run ends on the first day
// all 100 multiplication facts are fluent, or at MAX_DAYS ("never" in the table).
//
// ---- The methods ----------------------------------------------------------------------------
//
//   practice        five 20-problem practice drills of multiplication: each begins by reading
//                   the facts from the history (ReadFluency) into the game's PracticeChooser,
//                   which chooses every problem and follows every answer, as the game's
//                   history recorder does.
//   table drill     the learn menu's times-table drill, its problems drawn by the real
//                   GameController on the headless scene: 40 problems, multiplication and
//                   division mixed, operands 1 to 10.
//   learn x, first  a learn drill of multiplication alone at the first range, drawn by the
//                   real GameController: 20 problems, both factors from 2 and a product up to
//                   20, so it asks only 24 of the 100 facts and can never make all fluent.
//   uniform x 40    40-problem drills of multiplication facts, both factors uniform from 1
//                   to 10 with no fact twice in a drill: the times-table drill's
//                   multiplication draw without its division problems. This is not the game's
//                   code (no learn drill draws it); it is the fair opponent, 100
//                   multiplication problems a day.
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/drill_record.h"
#include "core/operation_id.h"
#include "drill/game_controller.h"
#include "history/fluency.h"
#include "history/history_store.h"
#include "history/reports.h"
#include "platform/app_paths.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "scene/main_scene.h"

using namespace numerate;
using history::Millis;

namespace {

constexpr Millis kHour = 3'600'000;
constexpr Millis kDay = history::kDayMillis;
constexpr Millis kStart = 1798131600000;  // 2026-12-24T17:00:00Z
constexpr int kProblemsADay = 100;
constexpr double kFluencySeconds = history::kDefaultFluencySeconds;
constexpr double kPauseSeconds = 1.5;

constexpr double kFirstHalfLifeHours = 12;
constexpr double kHalfLifeGrowth = 2;
constexpr double kRightWhenWorkedOut = 0.85;

// Draws from a 64-bit Mersenne twister by formulas of our own, so the figures do not depend
// on a standard library's distributions.
class Draw {
public:
    explicit Draw(uint64_t seed) : engine_(seed) {}
    double Uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }  // [0, 1)
    double Normal() {
        const double u = 1.0 - Uniform(), v = Uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }
    double LogNormal(double median, double sigma) { return median * std::exp(sigma * Normal()); }
    int Range(int lo, int hiIncluded) {
        return lo + static_cast<int>(Uniform() * static_cast<double>(hiIncluded - lo + 1));
    }

private:
    std::mt19937_64 engine_;
};

struct Answer {
    bool correct = false;
    int32_t given = 0;
    double seconds = 0;
};

class Learner {
public:
    explicit Learner(uint64_t seed) : draw_(seed * 7919 + 17) {}

    Answer Ask(int32_t operationId, int32_t left, int32_t right, int32_t result, Millis now) {
        Memory& m = memory_[Key(operationId, left, right)];
        double p = 0;
        if (m.right > 0) {
            const double halfLife = kFirstHalfLifeHours * std::pow(kHalfLifeGrowth, m.right - 1);
            p = std::exp2(-static_cast<double>(now - m.seen) / static_cast<double>(kHour) /
                          halfLife);
        }
        Answer a;
        if (draw_.Uniform() < p) {
            a.correct = true;
            a.seconds = 0.8 + draw_.LogNormal(0.8, 0.4);
        } else {
            a.correct = draw_.Uniform() < kRightWhenWorkedOut;
            a.seconds = 2.5 + draw_.LogNormal(3.0, 0.5);
        }
        a.given = a.correct ? result : result + (draw_.Uniform() < 0.5 ? 1 : -1);
        m.seen = now;
        if (a.correct) ++m.right;
        return a;
    }

private:
    struct Memory {
        int right = 0;
        Millis seen = 0;
    };
    static size_t Key(int32_t operationId, int32_t left, int32_t right) {
        const auto fact = history::FactOf(operationId, left, right);
        const int index = fact ? history::FactIndex(fact->first, fact->second) : 0;
        return static_cast<size_t>(operationId == core::kDivision ? history::kFacts + index
                                                                  : index);
    }
    Draw draw_;
    std::array<Memory, 2 * history::kFacts> memory_{};
};

int32_t Apply(int32_t op, int32_t left, int32_t right) {
    return op == core::kMultiplication ? left * right : op == core::kDivision ? left / right : 0;
}

struct Problem {
    int32_t operationId = core::kMultiplication;
    int32_t left = 0, right = 0;
};

// One kind of drill: how long it is and where its problems come from.
class Method {
public:
    virtual ~Method() = default;
    virtual const char* Name() const = 0;
    virtual core::DrillStarted Started() const = 0;
    // Begins a drill at `now`; returns its length.
    virtual int Begin(history::HistoryStore& store, Millis now) = 0;
    virtual Problem Next(Millis now) = 0;
    virtual void Answered(const Problem&, const history::FactAnswer&) {}
};

// The practice drill, as the history recorder runs it.
class Practice : public Method {
public:
    explicit Practice(uint64_t seed) : draw_(seed * 104729 + 3) {}
    const char* Name() const override { return "practice"; }
    core::DrillStarted Started() const override { return {core::DrillKind::Practice, 1u << 2, 0}; }
    int Begin(history::HistoryStore& store, Millis) override {
        std::string error;
        auto read =
            history::ReadFluency(store.db(), core::kMultiplication, kFluencySeconds, &error);
        if (!read) {
            std::fprintf(stderr, "the history could not be read: %s\n", error.c_str());
            std::exit(1);
        }
        chooser_ = std::make_unique<history::PracticeChooser>(std::move(*read), kFluencySeconds,
                                                              [this] { return draw_.Range(3, 5); });
        return 20;
    }
    Problem Next(Millis now) override {
        fact_ = chooser_->Next(now);
        const auto [left, right] =
            history::FactOperands(core::kMultiplication, fact_ / 10 + 1, fact_ % 10 + 1);
        return {core::kMultiplication, left, right};
    }
    void Answered(const Problem&, const history::FactAnswer& answer) override {
        chooser_->Answered(fact_, answer);
    }

private:
    Draw draw_;
    std::unique_ptr<history::PracticeChooser> chooser_;
    int fact_ = -1;
};

// The main scene on the headless backend, for the game controller's real draw.
struct Rig {
    platform::HeadlessBackend backend;
    platform::Engine engine{backend};
    std::string dir;

    Rig(const std::string& folder, uint64_t seed) : dir(folder + "/game") {
        std::filesystem::create_directories(dir);
        platform::SetPersistentDataPath(dir);
        engine.SetSceneSeed(static_cast<int>(seed));
        engine.AddScene(scene::kMainSceneName, scene::BuildMainScene);
        engine.LoadScene(0);
        for (int i = 0; i < 30; ++i) engine.Step();  // start-up and the main menu's opening
    }
    ~Rig() { platform::SetPersistentDataPath(""); }
    drill::GameController& gc() { return *drill::GameController::instance; }
};

// A learn drill drawn by the game controller: the times-table drill, or a learn drill of
// multiplication alone at the first range.
class LearnDrill : public Method {
public:
    LearnDrill(bool table, const std::string& folder, uint64_t seed)
        : table_(table), rig_(folder, seed) {
        drill::GameController& gc = rig_.gc();
        for (auto& op : gc.Operations) op.enabled = op.name == "multiplication";
        gc.currentRangeLevel = 0;
        gc.inputMode = drill::GameController::InputMode::Manual;
    }
    const char* Name() const override { return table_ ? "table drill" : "learn x, first"; }
    core::DrillStarted Started() const override {
        return {table_ ? core::DrillKind::TableDrill : core::DrillKind::LearnDrill,
                table_ ? 0b1100u : 0b100u, 0};
    }
    int Begin(history::HistoryStore&, Millis) override {
        drill::GameController& gc = rig_.gc();
        gc.StartLearn(table_);  // draws its first problem
        first_ = true;
        return gc.primerCount;
    }
    Problem Next(Millis) override {
        drill::GameController& gc = rig_.gc();
        if (!first_) gc.Generate();
        first_ = false;
        rig_.engine.scene()->tweens().Advance(0.5f);  // the problem's tweens, run to their end
        const std::string& key = gc.previousExpressions.back();  // "left_op_right"
        const size_t a = key.find('_'), b = key.rfind('_');
        Problem p{gc.currentOperationID, std::stoi(key.substr(0, a)), std::stoi(key.substr(b + 1))};
        if (Apply(p.operationId, p.left, p.right) != gc.result_value) {
            std::fprintf(stderr, "unexpected problem %s (result %d)\n", key.c_str(),
                         gc.result_value);
            std::exit(1);
        }
        return p;
    }

private:
    bool table_;
    Rig rig_;
    bool first_ = false;
};

// Uniform multiplication facts, none twice in a drill.
class UniformDrill : public Method {
public:
    explicit UniformDrill(uint64_t seed) : draw_(seed * 15485863 + 11) {}
    const char* Name() const override { return "uniform x 40"; }
    core::DrillStarted Started() const override { return {core::DrillKind::LearnDrill, 0b100u, 0}; }
    int Begin(history::HistoryStore&, Millis) override {
        asked_.fill(false);
        return 40;
    }
    Problem Next(Millis) override {
        int f;
        do f = draw_.Range(0, history::kFacts - 1);
        while (asked_[static_cast<size_t>(f)]);
        asked_[static_cast<size_t>(f)] = true;
        return {core::kMultiplication, f / 10 + 1, f % 10 + 1};
    }

private:
    Draw draw_;
    std::array<bool, history::kFacts> asked_{};
};

struct Outcome {
    std::optional<int> days;  // none: not within the days allowed
    int fluentAtEnd = 0;
    int problems = 0;  // multiplication problems asked
    int toFluent = 0;  // of them, asked of a fact fluent at the time
};

void Check(bool ok, const std::string& what, const std::string& error) {
    if (ok) return;
    std::fprintf(stderr, "%s failed: %s\n", what.c_str(), error.c_str());
    std::exit(1);
}

Outcome Run(Method& method, uint64_t seed, const std::string& folder, int maxDays, bool trace) {
    const std::string path = folder + "/history-" + method.Name() + ".sqlite3";
    std::filesystem::remove(path);
    auto opened = history::HistoryStore::Open(path, history::OpenMode::Game);
    Check(opened.store != nullptr, "opening the history", opened.message);
    history::HistoryStore& store = *opened.store;
    Learner learner(seed);
    std::string error;
    Outcome out;
    // Each multiplication fact's recent answers, to count the problems given to fluent facts.
    std::array<std::vector<history::FactAnswer>, history::kFacts> recent;
    for (int day = 0; day < maxDays; ++day) {
        Millis now = kStart + day * kDay;
        sqlite3_exec(store.db(), "BEGIN", nullptr, nullptr, nullptr);
        for (int done = 0; done < kProblemsADay;) {
            const int length = method.Begin(store, now);
            const int64_t session = store.BeginSession(method.Started(), now, &error);
            Check(session != 0, "a session's start", error);
            int answered = 0, right = 0;
            for (; answered < length && done < kProblemsADay; ++answered, ++done) {
                const Problem p = method.Next(now);
                const int32_t result = Apply(p.operationId, p.left, p.right);
                const Answer a = learner.Ask(p.operationId, p.left, p.right, result, now);
                const history::FactAnswer fact{now, a.correct,
                                               static_cast<double>(static_cast<float>(a.seconds))};
                if (p.operationId == core::kMultiplication) {
                    auto& r = recent[static_cast<size_t>(history::FactIndex(p.left, p.right))];
                    ++out.problems;
                    out.toFluent +=
                        history::Evaluate(r, kFluencySeconds).state == history::FactState::Fluent;
                    r.push_back(fact);
                    if (r.size() > history::kRecentAnswers) r.erase(r.begin());
                }
                core::AnswerChecked checked;
                checked.operationId = p.operationId;
                checked.left = p.left;
                checked.right = p.right;
                checked.result = result;
                checked.given = a.given;
                checked.correct = a.correct;
                checked.seconds = static_cast<float>(a.seconds);
                checked.typed = true;
                Check(store.AddAnswer(session, checked, now, &error), "an answer's write", error);
                method.Answered(p, fact);
                right += a.correct;
                now += static_cast<Millis>((a.seconds + kPauseSeconds) * 1000.0);
            }
            core::DrillEnded ended;
            ended.kind = method.Started().kind;
            ended.completed = answered == length;
            ended.scored = false;
            ended.problems = answered;
            ended.rightAnswers = right;
            Check(store.EndSession(session, ended, now, &error), "a session's end", error);
        }
        sqlite3_exec(store.db(), "COMMIT", nullptr, nullptr, nullptr);
        auto fluency =
            history::ReadFluency(store.db(), core::kMultiplication, kFluencySeconds, &error);
        Check(fluency.has_value(), "reading the fluency", error);
        out.fluentAtEnd = fluency->Score();
        if (trace) {
            std::array<int, 4> states{};
            std::array<int, 7> boxes{};
            for (const auto& f : fluency->facts) {
                ++states[static_cast<size_t>(f.state)];
                ++boxes[static_cast<size_t>(f.box + 1)];
            }
            std::printf(
                "%s seed %llu day %d (%.1f min): fluent %d, new %d, learning %d, slipping %d; "
                "boxes",
                method.Name(), static_cast<unsigned long long>(seed), day + 1,
                static_cast<double>(now - (kStart + day * kDay)) / 60'000.0, states[3], states[0],
                states[1], states[2]);
            for (int b : boxes) std::printf(" %d", b);
            std::printf("\n");
        }
        if (out.fluentAtEnd == history::kFacts) {
            out.days = day + 1;
            break;
        }
    }
    return out;
}

std::string Days(const Outcome& o) {
    return o.days ? std::to_string(*o.days) : "never";
}

}  // namespace

int main(int argc, char** argv) {
    const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const uint64_t firstSeed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const int maxDays = argc > 3 ? std::max(1, std::atoi(argv[3])) : 180;
    const bool trace =
        std::getenv("NUMERATE_LEARNING_TRACE") != nullptr;  // each day's states and boxes
    platform::Log::SetEcho(false);
    const auto started = std::chrono::steady_clock::now();

    char pattern[] = "/tmp/numerate-learning-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string folder = made;

    const std::vector<std::string> names = {"practice", "table drill", "learn x, first",
                                            "uniform x 40"};
    std::vector<std::vector<Outcome>> results(names.size());
    for (int s = 0; s < seeds; ++s) {
        const uint64_t seed = firstSeed + static_cast<uint64_t>(s);
        for (size_t m = 0; m < names.size(); ++m) {
            std::unique_ptr<Method> method;
            switch (m) {
                case 0:
                    method = std::make_unique<Practice>(seed);
                    break;
                case 1:
                    method = std::make_unique<LearnDrill>(true, folder, seed);
                    break;
                case 2:
                    method = std::make_unique<LearnDrill>(false, folder, seed);
                    break;
                default:
                    method = std::make_unique<UniformDrill>(seed);
                    break;
            }
            results[m].push_back(Run(*method, seed, folder, maxDays, trace));
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);

    std::printf(
        "Days until all 100 multiplication facts are fluent (%d problems a day, fluency time %.0f "
        "s,\n"
        "at most %d days; in brackets the facts fluent at the end when never)\n\n",
        kProblemsADay, kFluencySeconds, maxDays);
    std::printf("%-18s", "seed");
    for (int s = 0; s < seeds; ++s)
        std::printf("%8llu", static_cast<unsigned long long>(firstSeed + s));
    std::printf("   median  range\n");
    for (size_t m = 0; m < names.size(); ++m) {
        std::printf("%-18s", names[m].c_str());
        std::vector<int> days;  // never counts as more than any day
        for (const Outcome& o : results[m]) {
            const std::string cell = o.days ? Days(o) : "(" + std::to_string(o.fluentAtEnd) + ")";
            std::printf("%8s", cell.c_str());
            days.push_back(o.days ? *o.days : maxDays + 1);
        }
        std::sort(days.begin(), days.end());
        auto show = [&](int d) { return d > maxDays ? std::string("never") : std::to_string(d); };
        std::printf("   %6s  %s..%s\n", show(days[days.size() / 2]).c_str(),
                    show(days.front()).c_str(), show(days.back()).c_str());
    }
    std::printf(
        "\nMultiplication problems asked until then (all seeds), and the share asked of facts\n"
        "already fluent:\n");
    for (size_t m = 0; m < names.size(); ++m) {
        long problems = 0, toFluent = 0;
        for (const Outcome& o : results[m]) problems += o.problems, toFluent += o.toFluent;
        std::printf(
            "%-18s %8ld  %4.1f %%\n", names[m].c_str(), problems,
            problems ? 100.0 * static_cast<double>(toFluent) / static_cast<double>(problems) : 0.0);
    }
    std::printf("\n%.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    return 0;
}
