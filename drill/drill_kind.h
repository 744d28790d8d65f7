// The kinds of drill: what a timed game, a learn drill, a times-table drill and a practice
// drill each do their own way. The controller runs whichever drill is on and asks its kind at
// each step that differs: what it draws from, how a problem is posed and answered, what a
// right or a wrong answer does, what each frame does, how it ends and what it tells the
// listeners. A kind keeps no state of its own; it works on the running drill's model
// (drill/drill_model.h), and knows no widget.
//
// A new kind is a class in a file of its own, its row in KindOf (drill_kind.cpp), its value
// of core::DrillKind (the history keeps it) and its start in the menus.
#pragma once

#include <cstdint>
#include <vector>

#include "core/drill_record.h"

namespace numerate::drill {

class DrillModel;

class Kind {
public:
    virtual ~Kind() = default;

    virtual core::DrillKind id() const = 0;

    // Starts a drill of this kind on the controller (the drill before it has been left).
    virtual void Begin(DrillModel& gc) const = 0;
    // The results' or statistics' "again": a drill of the same kind and choices.
    virtual void Restart(DrillModel& gc) const = 0;

    // The operation ids the drill draws from; by default those switched on in the menus.
    virtual std::vector<int32_t> Operations(const DrillModel& gc) const;
    // Poses the next problem; by default one drawn from the drill's rules (Draw).
    virtual void Generate(DrillModel& gc) const;
    // A drawn problem is on screen: whether it is typed, and its line among the results.
    virtual void ProblemShown(DrillModel& gc, int32_t left, int32_t right) const = 0;

    // One frame of the running drill, not paused: its clocks.
    virtual void Update(DrillModel& gc, float dt) const = 0;
    // Judges an answer at once and returns true, or returns false to leave it to the learn
    // check, which shows it for a moment first.
    virtual bool JudgeAtOnce(DrillModel& gc, int32_t answer, double actedAt) const;
    // What a right or a wrong answer does besides the score, before its sound.
    virtual void Right(DrillModel& gc) const = 0;
    virtual void Wrong(DrillModel& gc) const = 0;
    // A new level has been reached.
    virtual void LevelReached(DrillModel& gc) const;
    // The learn check's hooks: a right answer given too slowly, and a miss that waits for
    // the right answer to be typed (true: the drill waits instead of moving on).
    virtual bool Slow(const DrillModel& gc, bool right, float seconds) const;
    virtual bool HoldMiss(DrillModel& gc) const;
    // The drill has stopped (it ran out or was ended): its statistics or results.
    virtual void Finish(DrillModel& gc) const = 0;
    // The learn results' lines after the answers (practice: what changed), before they show.
    virtual void Summarize(DrillModel& gc) const;
    // A time limit per problem, as the learn menu sets it, applies.
    virtual bool TimeLimited() const { return false; }

    // What the listeners are told of the drill's start and end.
    virtual void Describe(const DrillModel& gc, core::DrillStarted& started) const;
    virtual void Describe(const DrillModel& gc, core::DrillEnded& ended) const = 0;
};

// The kind of each id.
const Kind& KindOf(core::DrillKind id);

}  // namespace numerate::drill
