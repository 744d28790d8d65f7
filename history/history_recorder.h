// The scene's link to the practice history: it hears the drill's start, answers and end and
// writes them to the database. It never changes the drill: when the database cannot be
// opened or a write fails, the reason is logged once per run and the drill goes on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/drill_record.h"
#include "core/practice_source.h"
#include "platform/component.h"

namespace numerate::history {

class HistoryStore;
class PracticeChooser;

// The preference that holds the fluency time of the practice menu, in whole seconds.
constexpr const char* kFluencySecondsPref = "fluencySeconds";
double FluencySeconds();  // the preference, or the default when unset or not one of 2, 3, 5, 10

class HistoryRecorder : public platform::Component, public core::PracticeSource {
public:
    HistoryRecorder();
    ~HistoryRecorder() override;

    void DrillStarted(const core::DrillStarted& started);
    void AnswerChecked(const core::AnswerChecked& answer);
    void DrillEnded(const core::DrillEnded& ended);

    // The practice drill's problems, by the schedule read from the history when it begins.
    void BeginPractice(int32_t operationId) override;
    std::pair<int32_t, int32_t> NextPracticeProblem() override;
    std::pair<std::vector<std::pair<int32_t, int32_t>>, std::vector<std::pair<int32_t, int32_t>>>
    PracticeChanges() const override;
    const PracticeChooser* chooser() const { return chooser_.get(); }

    // The open database, or null (not opened yet, or no history this run).
    HistoryStore* store() const { return store_.get(); }

    // Forgets which lines were logged this run (tests start each case afresh).
    static void ResetRunLog();

protected:
    // Opens the database at start-up, so its whole-file check never lands in a drill's frame.
    void OnStart() override;
    void OnDestroy() override;

private:
    bool EnsureOpen();
    void Cut();  // ends the open session, if any, as not completed
    void WriteFailed(const std::string& what, const std::string& error);

    std::unique_ptr<HistoryStore> store_;
    bool opened_ = false;  // the open was tried (once per scene)
    core::DrillKind kind_ = core::DrillKind::TimedGame;
    int64_t session_ = 0;   // the open session's row, 0: none
    int32_t answered_ = 0;  // answers and right answers written for the open session
    int32_t right_ = 0;
    std::unique_ptr<PracticeChooser> chooser_;
    int32_t practiceOperation_ = 0;
    int practiceFact_ = -1;  // the fact on screen
};

}  // namespace numerate::history
