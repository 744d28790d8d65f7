// The memory model of one basic fact: from the fact's answers, oldest first, how well the
// player knows it and how fast that fades. A pure function of the answers, so it can never
// drift from them; the fluency map and the practice drill's schedule both read it.
//
// The model is the FSRS family's (version 4.5): a fact has a stability S (days until the
// chance of recalling it falls to 90 %) and a difficulty D (1 .. 10); after t days its
// retrievability is
//
//     R(t) = (1 + F t / S) ^ C,        F = 19/81, C = -0.5        (so R(S) = 0.9)
//
// Each answer is graded and updates S and D by the published formulas and default weights.
// A success right after another one (t near 0) raises S by almost nothing, so answers
// crammed into one sitting count once: the spacing effect comes with the formulas.
//
// Grades, from correctness, time and the way the answer was given:
//
//   again    wrong, or the time ran out                                   lapse
//   slow     right, but slower than the fluency time                      lapse, milder
//   picked   right within the fluency time on an answer button           weak success
//   good     typed right within the fluency time                          success
//   easy     typed right within a third of the fluency time               strong success
//
// What the map calls fluent is a right answer within the fluency time, so a right but slow
// answer is a lapse for this model: a child who counts 7 x 8 out on their fingers has not
// recalled it. It moves the difficulty less than a wrong answer does. Picking the right
// one of four buttons is recognition, not recall: it grows the stability as the scale's
// weakest success ("hard", a quarter of a good answer's growth) and never counts as
// evidence on a day of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace numerate::history {

using Millis = int64_t;  // UTC milliseconds since 1970

enum class Grade { Again, Slow, Picked, Good, Easy };

struct FactAnswer {
    Millis asked = 0;
    bool correct = false;
    std::optional<double> seconds;  // none: the time ran out
    bool typed = true;              // typed (or unknown, as in the oldest histories)
};

Grade GradeOf(const FactAnswer& answer, double fluencySeconds);
inline bool IsSuccess(Grade g) {
    return g == Grade::Picked || g == Grade::Good || g == Grade::Easy;
}

// The memory of one fact after its answers. `scale` stretches every stability: the one
// weight fitted to the player (see FitScale); 1 is the published model.
struct Memory {
    int32_t answers = 0;
    double stability = 0;   // days; 0 while never answered
    double difficulty = 0;  // 1 .. 10
    Millis last = 0;        // the last answer's time
    Grade lastGrade = Grade::Again;
    double scale = 1;
};

// The chance of a right answer within the fluency time at `at` (0 .. 1; 0 when never
// answered).
double Retrievability(const Memory& memory, Millis at);
// The memory after one more answer.
Memory Update(const Memory& before, const FactAnswer& answer, double fluencySeconds);
// The memory after all of `answers`, oldest first.
Memory Fold(std::span<const FactAnswer> answers, double fluencySeconds, double scale = 1);

// The published weights come from many learners; a child may forget faster or slower. The
// one weight fitted per player (and operation) is a factor on every stability, chosen from
// a few candidates by the likelihood of the player's own answers: each answer after a
// fact's first is a success or not with the chance the model gave it just before. A prior
// keeps the factor at 1 until the answers say otherwise. `facts` holds the answers of each
// fact, oldest first.
double FitScale(std::span<const std::vector<FactAnswer>> facts, double fluencySeconds);

// The retention the schedule aims at: a fact is due once its chance falls below it.
constexpr double kTargetRecall = 0.9;
// When the chance of a fact falls below the target (never answered: 0).
Millis DueAt(const Memory& memory);

}  // namespace numerate::history
