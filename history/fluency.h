// Fact fluency and the practice schedule, as pure functions over a fact's answers.
//
// A basic fact (see reports.h) is judged by its most recent answers, oldest first. An answer
// is *good* when it is right and given within the fluency time (exactly the time counts as
// within); a wrong answer, a time-out or a slower one is *bad*.
//
//   new       never answered
//   fluent    its last three answers are good
//   slipping  the three answers before its last made it fluent, and the last one is bad
//   learning  anything else
//
// Leitner boxes: a bad answer puts the fact in box 0, due at once; a good one moves it up a
// box (a new fact starts from box 0), due again after the box's interval. So a fact's box is
// the number of good answers at the end of its history, at most 5, and it is due its box's
// interval after its last answer.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "history/history_store.h"

struct sqlite3;

namespace numerate::history {

enum class FactState { New, Learning, Slipping, Fluent };

constexpr double kDefaultFluencySeconds = 3.0;
constexpr int kTopBox = 5;
// Due again after a good answer, by the box it lands in.
constexpr std::array<Millis, kTopBox + 1> kBoxIntervals = {
    0, 10 * 60'000, 86'400'000, 3 * 86'400'000, 7 * 86'400'000, 21 * 86'400'000};
// The answers that decide a fact's state and box.
constexpr size_t kRecentAnswers = kTopBox;

struct FactAnswer {
    Millis asked = 0;
    bool correct = false;
    std::optional<double> seconds;  // none: the time ran out
};

struct FactStatus {
    FactState state = FactState::New;
    int32_t box = -1;  // -1: never answered
    Millis due = 0;    // when it is next due (never-answered facts: not scheduled)
    Millis lastAsked = 0;
    double recentSeconds = 0;  // the mean time of its last three answers (a time-out: infinite)
};

bool IsGood(const FactAnswer& answer, double fluencySeconds);
// recent: the fact's most recent answers (at least kRecentAnswers of them when it has that
// many), oldest first.
FactStatus Evaluate(std::span<const FactAnswer> recent, double fluencySeconds);

// ---- One operation's 100 facts ------------------------------------------------------------

// Facts are numbered (x - 1) * 10 + (y - 1).
constexpr int kFacts = 100;
inline int FactIndex(int32_t x, int32_t y) {
    return (x - 1) * 10 + (y - 1);
}

struct FactDetail {
    int32_t answered = 0;
    int32_t right = 0;
    std::optional<double> medianSeconds;
    Millis lastAsked = 0;
};

struct OperationFluency {
    int32_t operationId = 0;
    std::array<FactStatus, kFacts> facts{};
    std::array<std::vector<FactAnswer>, kFacts> recent;  // up to kRecentAnswers, oldest first
    int32_t Score() const;  // facts fluent, 0 .. 100 (the share of the 100)
};

// Reads the recent answers of each of an operation's facts (from any drill) and judges them.
std::optional<OperationFluency> ReadFluency(sqlite3* db, int32_t operationId, double fluencySeconds,
                                            std::string* error);
// Every answer to one fact: accuracy, median time, last answered.
std::optional<FactDetail> ReadFactDetail(sqlite3* db, int32_t operationId, int32_t x, int32_t y,
                                         std::string* error);

// ---- The practice drill's choice ----------------------------------------------------------

// Chooses the practice drill's problems for one operation and follows its answers:
//   1. a fact missed in this drill comes back once, three to five problems later;
//   2. then due facts, lowest box first, then longest overdue;
//   3. then new facts, the easier first (an operand of 1, 2, 5 or 10; then small operands);
//   4. then the slowest fluent facts, then the rest by when they are due;
// never the fact just asked.
class PracticeChooser {
public:
    // comebackGap draws how many problems later a missed fact comes back (3 .. 5).
    PracticeChooser(OperationFluency fluency, double fluencySeconds,
                    std::function<int()> comebackGap);

    // The next fact to ask at time `now`.
    int Next(Millis now);
    // The answer to the fact just asked.
    void Answered(int fact, const FactAnswer& answer);

    const OperationFluency& fluency() const { return fluency_; }
    // Facts fluent now that were not when the drill began, and facts fluent then that are
    // not now; by fact number.
    std::vector<int> BecameFluent() const;
    std::vector<int> Slipped() const;

private:
    OperationFluency fluency_;
    double fluencySeconds_;
    std::function<int()> comebackGap_;
    int asked_ = 0;                         // problems chosen so far
    int last_ = -1;                         // the fact chosen last
    std::array<int, kFacts> comebackAt_{};  // problem number it comes back at; 0: none
    std::array<bool, kFacts> cameBack_{};   // its one comeback in this drill is used
    std::array<FactState, kFacts> startState_{};
};

// The order new facts are taught in: facts with an operand of 1, 2, 5 or 10 first, then by
// their larger operand, then their sum.
const std::array<int, kFacts>& NewFactOrder();

}  // namespace numerate::history
