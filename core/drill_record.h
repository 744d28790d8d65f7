// What the drill controller tells listeners about a drill as it runs: its start, each
// checked answer and its end. The practice history records these; the drill itself never
// depends on who listens.
#pragma once

#include <cstdint>
#include <optional>

namespace numerate::core {

// The kind of a drill session.
enum class DrillKind : int32_t {
    TimedGame = 1,
    LearnDrill = 2,
    TableDrill = 3,  // a learn drill of the multiplication table
    Practice = 4,    // the practice drill of the weakest facts
};

struct DrillStarted {
    DrillKind kind = DrillKind::TimedGame;
    uint32_t operations = 0;  // bit (id - 1) for each operation the drill draws from
    int32_t rangeLevel = 0;   // the learn menu's range level (games: as chosen, unused)
};

struct AnswerChecked {
    int32_t operationId = 0;
    int32_t left = 0;  // as shown: a + b, a - b, a x b, a : b
    int32_t right = 0;
    int32_t result = 0;            // the right result
    std::optional<int32_t> given;  // none: the time ran out
    bool correct = false;          // as the drill judged it
    float seconds = 0;             // from the problem appearing to the answer
    bool typed = false;            // typed on the keypad (or keys), not an answer button
    float age = 0;                 // seconds from the problem appearing to this report
};

struct DrillEnded {
    DrillKind kind = DrillKind::TimedGame;
    bool completed = false;  // ran to its end; false: left before it
    bool scored = true;      // score, level and mark are known (not for a cut drill)
    int32_t problems = 0;
    int32_t rightAnswers = 0;
    int32_t score = 0;      // timed games
    int32_t level = 0;      // timed games
    int32_t markScore = 0;  // learn drills: 1 .. 10; 0 for a game
};

}  // namespace numerate::core
