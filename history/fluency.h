// Fact fluency: what the fluency map shows of each basic fact, as pure functions of the
// fact's answers and the time of asking (see memory_model.h for the model behind it).
//
//   new       never answered
//   fluent    likely to be answered right within the fluency time at the next session
//             (a predicted chance of at least 93 % a day from now), its last answer was a
//             success, and right typed answers within the time stand on two different days
//             (so three good answers crammed into one sitting never make a fact fluent)
//   slipping  was fluent just before or just after its last answer, and is not now: the
//             last answer was a lapse, or the chance has fallen with time since, unasked
//   learning  anything else
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "history/history_store.h"
#include "history/memory_model.h"

struct sqlite3;

namespace numerate::history {

enum class FactState { New, Learning, Slipping, Fluent };

constexpr double kDefaultFluencySeconds = 3.0;
// The chance a fluent fact keeps at the next session (a day on). A little above the
// schedule's 90 %: the model cannot see a neighbouring fact's interference (6 x 8 learned
// beside 6 x 7), and with a 90 % bar the learning benchmark's slow learners saw up to five
// facts shown fluent they would most likely miss; with this one, two at most.
constexpr double kFluentRecall = 0.93;
constexpr Millis kNextSessionMillis = 86'400'000;
// The answers of a fact the model is read from, latest first. By the time a fact has this
// many, the few dozen latest decide its stability; the bound keeps a drill's start the same
// for a history of a thousand answers or of ten million.
constexpr size_t kModelAnswers = 32;

struct FactStatus {
    FactState state = FactState::New;
    Memory memory;
    Millis due = 0;        // when the chance falls below the schedule's target
    Millis lastAsked = 0;  // 0: never
    Millis firstAsked = 0;
    int32_t answers = 0;     // answers read (at most kModelAnswers)
    int32_t asksToday = 0;   // answers on the local day of the evaluation
    bool lastLapse = false;  // its last answer was wrong, timed out or slow
    bool recalled = false;   // a typed right answer within the time stands among its answers
    // Its latest wrong answer (or time-out), while no success on a later local day has
    // followed it (a right comeback the same day is short-term memory); 0: none.
    Millis pendingMiss = 0;
};

// answers: the fact's answers, oldest first; now: the time the state is judged at; scale:
// the player's factor on the stabilities (FitScale).
FactStatus Evaluate(std::span<const FactAnswer> answers, double fluencySeconds, Millis now,
                    double scale = 1);
// The same, with the first millisecond of now's local day given.
FactStatus EvaluateOnDay(std::span<const FactAnswer> answers, double fluencySeconds, Millis now,
                         double scale, Millis todayStart);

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
    Millis judgedAt = 0;  // the `now` of the facts' states
    double scale = 1;     // the player's factor on the stabilities, fitted to these answers
    std::array<FactStatus, kFacts> facts{};
    std::array<std::vector<FactAnswer>, kFacts> answers;  // up to kModelAnswers, oldest first
    int32_t Score() const;  // facts fluent, 0 .. 100 (the share of the 100)
};

// Judges every fact of `f` from its answers as of f.judgedAt, with the factor fitted to them.
void JudgeAll(OperationFluency& f, double fluencySeconds);
// Reads the latest answers of each of an operation's facts (from any drill) and judges them
// as of `now`.
std::optional<OperationFluency> ReadFluency(sqlite3* db, int32_t operationId, double fluencySeconds,
                                            Millis now, std::string* error);
// Judges every fact of `f` again as of `now`, from the answers and the factor it holds.
void Rejudge(OperationFluency& f, double fluencySeconds, Millis now);
// What changes whenever the database changes, through this connection or another one (its
// data_version and this connection's changes); nullopt when it cannot be read.
std::optional<std::pair<int64_t, int64_t>> ChangeMark(sqlite3* db);
// Whether a practice drill of the operation has ever begun (nullopt: the read failed).
std::optional<bool> PractisedBefore(sqlite3* db, int32_t operationId, std::string* error);
// Every answer to one fact: accuracy, median time, last answered.
std::optional<FactDetail> ReadFactDetail(sqlite3* db, int32_t operationId, int32_t x, int32_t y,
                                         std::string* error);

}  // namespace numerate::history
