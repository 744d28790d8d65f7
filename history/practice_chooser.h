// The practice drill's schedule: which basic fact to ask next, from the memory model of
// every fact and the answers of the drill so far. In order:
//
//   1. a fact missed in this drill comes back three to five problems later (at most twice a
//      drill); a right comeback is answered from short-term memory and undoes nothing: the
//      model counts the miss, and the fact is due again at the next session;
//   2. due facts, not asked yet today: missed at an earlier session and not answered well
//      on a later day, never yet recalled (met only on buttons or slowly), or whose chance
//      of a right answer has fallen below the target; a pending miss first, learning facts
//      before fluent ones, then the highest chance first (see Next);
//   3. new facts, the easier first, at a pace the player absorbs: while few facts are shaky
//      and most recent answers are right, as many as come; otherwise a few a day; one among
//      at least two known ones while known ones are due; but never so few that a fact of
//      the drill's set waits past the first week of practice;
//   4. nothing else: the drill has nothing more to teach today. A mixed review (asked for)
//      then takes the facts with the lowest chance among those not asked today yet.
//
// Never the fact just asked, and no fact more than kDailyAsks times a day (once) outside the
// comebacks of a miss.
#pragma once

#include <array>
#include <bitset>
#include <functional>
#include <optional>
#include <vector>

#include "history/fluency.h"

namespace numerate::history {

using FactSet = std::bitset<kFacts>;
inline FactSet AllFacts() {
    return FactSet().set();
}

// Asks of one fact a day, comebacks apart: a second ask the same day is answered from fresh
// memory and teaches next to nothing (a miss comes back through its comeback instead).
constexpr int32_t kDailyAsks = 1;
constexpr int32_t kComebacksPerDrill = 2;

class PracticeChooser {
public:
    enum class Mode {
        Practice,  // due and new facts, then nothing more
        Review,    // a short mixed review of facts not yet asked in it
        // The first-time check: one probe of each table not met yet (x times 7, say); a
        // table whose probe is answered right within the time gets a second, and two right
        // ones mark it known, so it is not asked fact by fact. Then nothing more.
        Check,
    };

    // comebackGap draws how many problems later a missed fact comes back (3 .. 5).
    PracticeChooser(OperationFluency fluency, double fluencySeconds,
                    std::function<int()> comebackGap, FactSet facts = AllFacts(),
                    Mode mode = Mode::Practice);

    // The next fact to ask at `now`, or nullopt when nothing useful is left.
    std::optional<int> Next(Millis now);
    // The answer to the fact just asked.
    void Answered(int fact, const FactAnswer& answer);

    const OperationFluency& fluency() const { return fluency_; }
    Mode mode() const { return mode_; }
    // Facts fluent now that were not when the drill began, and facts fluent then that are
    // not now; by fact number.
    std::vector<int> BecameFluent() const;
    std::vector<int> Slipped() const;
    // New facts this many a day at most (the pace, before the first week's floor).
    int32_t NewPace() const;
    // The tables (rows x, 1 .. 10) a check found known, and those it found not known.
    std::vector<int32_t> KnownTables() const;

    // The order tables are checked in: the easy ones first.
    static constexpr std::array<int32_t, 10> kCheckOrder = {2, 5, 10, 1, 3, 4, 9, 6, 7, 8};
    // The two probes of a table: the second operand of its first and second question.
    static constexpr std::array<int32_t, 2> kProbes = {7, 4};

private:
    std::optional<int> NextProbe();
    bool PresumedKnown(int fact) const;
    bool Askable(int fact) const;
    bool Due(int fact, Millis now) const;
    std::optional<int> NewFact() const;
    int32_t NewFloor() const;

    OperationFluency fluency_;
    double fluencySeconds_;
    std::function<int()> comebackGap_;
    FactSet facts_;
    Mode mode_;
    int64_t today_ = 0;      // the local day the drill began on
    int32_t asked_ = 0;      // problems chosen so far
    int last_ = -1;          // the fact chosen last
    int32_t sinceNew_ = 0;   // problems since the last new fact
    int32_t newToday_ = 0;   // facts first asked today (before and in this drill)
    int32_t newBefore_ = 0;  // facts of the set first asked before today
    int64_t firstDay_ = 0;   // the local day of the operation's first answer (today if none)
    std::array<int32_t, kFacts> comebackAt_{};  // problem number it comes back at; 0: none
    std::array<int32_t, kFacts> comebacks_{};   // comebacks used in this drill
    std::array<int32_t, kFacts> asks_{};        // asks today outside comebacks
    std::array<bool, kFacts> inDrill_{};        // asked in this drill
    std::array<FactState, kFacts> startState_{};
    std::vector<bool> recent_;  // right or wrong, the operation's latest answers, oldest first
    // The check: tables to probe (in order), where it stands, and what it found.
    std::vector<int32_t> checkTables_;
    size_t checkAt_ = 0;
    int32_t probe_ = 0;  // the probe of the table asked next: 0 or 1
    std::vector<int32_t> known_;
    // Tables the answers so far show known: every fact of it answered first right within
    // the time, and at least two of them (by row x - 1).
    std::array<bool, 10> presumed_{};
};

// The order new facts are taught in: facts with an operand of 1, 2, 5 or 10 first, then by
// their larger operand, then their sum.
const std::array<int, kFacts>& NewFactOrder();

}  // namespace numerate::history
