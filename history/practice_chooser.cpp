// The practice drill's schedule.
#include "history/practice_chooser.h"

#include <algorithm>
#include <tuple>

#include "history/progress.h"

namespace numerate::history {

namespace {

// New facts come while the player absorbs them: as long as few facts are shaky (missed and
// not yet answered well on a later day) and most recent answers are right, however slowly
// (a new fact is worked out before it is recalled). Past that, a few a day: incremental
// rehearsal teaches one new item among several known ones, and a child who is struggling
// absorbs a handful of new facts a day, not dozens.
constexpr int32_t kNewPace = kFacts;
constexpr int32_t kNewPaceStrained = 3;
constexpr int32_t kLearningLoad = 8;  // shaky facts that make the pace strained
constexpr double kSteadyAccuracy = 0.75;
constexpr size_t kRecentWindow = 20;  // latest answers the accuracy is taken over
constexpr int32_t kFirstWeek = 7;     // days in which every fact of the set is asked once
// Known problems between two new ones while known ones are due; one while the first week's
// floor is behind.
constexpr int32_t kNewSpacing = 2;

}  // namespace

const std::array<int, kFacts>& NewFactOrder() {
    static const std::array<int, kFacts> order = [] {
        std::array<int, kFacts> o{};
        for (int i = 0; i < kFacts; ++i) o[static_cast<size_t>(i)] = i;
        auto key = [](int i) {
            const int x = i / 10 + 1, y = i % 10 + 1;
            auto easy = [](int v) { return v == 1 || v == 2 || v == 5 || v == 10; };
            return std::make_tuple(easy(x) || easy(y) ? 0 : 1, std::max(x, y), x + y, x, y);
        };
        std::stable_sort(o.begin(), o.end(), [&](int a, int b) { return key(a) < key(b); });
        return o;
    }();
    return order;
}

PracticeChooser::PracticeChooser(OperationFluency fluency, double fluencySeconds,
                                 std::function<int()> comebackGap, FactSet facts, Mode mode)
    : fluency_(std::move(fluency)),
      fluencySeconds_(fluencySeconds),
      comebackGap_(std::move(comebackGap)),
      facts_(facts.any() ? facts : AllFacts()),
      mode_(mode) {
    const Millis now = fluency_.judgedAt;
    today_ = LocalDay(now);
    const Millis todayStart = LocalDayStart(today_);
    Millis first = 0;
    struct Latest {
        Millis at;
        bool right;
    };
    std::vector<Latest> latest;
    for (int i = 0; i < kFacts; ++i) {
        const size_t k = static_cast<size_t>(i);
        const FactStatus& f = fluency_.facts[k];
        startState_[k] = f.state;
        asks_[k] = f.asksToday;
        if (f.answers == 0) continue;
        if (first == 0 || f.firstAsked < first) first = f.firstAsked;
        if (facts_[k]) (f.firstAsked >= todayStart ? newToday_ : newBefore_) += 1;
        const auto& answers = fluency_.answers[k];
        for (size_t j = answers.size() > kRecentWindow ? answers.size() - kRecentWindow : 0;
             j < answers.size(); ++j)
            latest.push_back({answers[j].asked, answers[j].correct});
    }
    firstDay_ = first ? LocalDay(first) : today_;
    // Tables whose first answers were all recalled: their other facts are asked first of
    // the new ones, as quick confirmations (what a check found, or learn drills showed).
    for (int32_t x = 1; x <= 10; ++x) {
        int met = 0;
        bool allRecalled = true;
        for (int32_t y = 1; y <= 10; ++y) {
            const auto& answers = fluency_.answers[static_cast<size_t>(FactIndex(x, y))];
            if (answers.empty()) continue;
            ++met;
            const Grade g = GradeOf(answers.front(), fluencySeconds_);
            allRecalled = allRecalled && (g == Grade::Good || g == Grade::Easy);
        }
        presumed_[static_cast<size_t>(x - 1)] = met >= 2 && allRecalled;
    }
    if (mode_ == Mode::Check) {
        for (int32_t x : kCheckOrder) {
            bool untouched = true, inSet = false;
            for (int32_t y = 1; y <= 10; ++y) {
                const size_t k = static_cast<size_t>(FactIndex(x, y));
                untouched = untouched && fluency_.facts[k].answers == 0;
                inSet = inSet || facts_[k];
            }
            if (untouched && inSet) checkTables_.push_back(x);
        }
        // Nothing left to check: an ordinary practice drill.
        if (checkTables_.empty()) mode_ = Mode::Practice;
    }
    std::sort(latest.begin(), latest.end(),
              [](const Latest& a, const Latest& b) { return a.at < b.at; });
    const size_t from = latest.size() > kRecentWindow ? latest.size() - kRecentWindow : 0;
    for (size_t j = from; j < latest.size(); ++j) recent_.push_back(latest[j].right);
}

bool PracticeChooser::Askable(int i) const {
    const size_t k = static_cast<size_t>(i);
    return facts_[k] && i != last_ && comebackAt_[k] == 0 && asks_[k] < kDailyAsks;
}

bool PracticeChooser::Due(int i, Millis now) const {
    const FactStatus& f = fluency_.facts[static_cast<size_t>(i)];
    if (f.answers == 0 || inDrill_[static_cast<size_t>(i)]) return false;
    if (f.pendingMiss != 0 && LocalDay(f.pendingMiss) < today_) return true;
    // Met only on answer buttons (or only slowly): never yet recalled, so asked typed.
    if (!f.recalled) return true;
    return Retrievability(f.memory, now) < kTargetRecall;
}

int32_t PracticeChooser::NewPace() const {
    int32_t shaky = 0;
    for (const FactStatus& f : fluency_.facts)
        if (f.pendingMiss != 0) ++shaky;
    const auto right = std::count(recent_.begin(), recent_.end(), true);
    const bool steady =
        recent_.size() < 5 ||
        static_cast<double>(right) >= kSteadyAccuracy * static_cast<double>(recent_.size());
    return steady && shaky < kLearningLoad ? kNewPace : kNewPaceStrained;
}

int32_t PracticeChooser::NewFloor() const {
    // The first week's floor: by the end of its d-th day, d / 7 of the set has been asked.
    const int64_t day = std::clamp<int64_t>(today_ - firstDay_, 0, kFirstWeek - 1);
    const int64_t total = static_cast<int64_t>(facts_.count());
    return static_cast<int32_t>((total * (day + 1) + kFirstWeek - 1) / kFirstWeek - newBefore_);
}

bool PracticeChooser::PresumedKnown(int fact) const {
    return presumed_[static_cast<size_t>(fact / 10)];
}

std::optional<int> PracticeChooser::NewFact() const {
    auto fresh = [this](int i) {
        return fluency_.facts[static_cast<size_t>(i)].answers == 0 &&
               !inDrill_[static_cast<size_t>(i)] && Askable(i);
    };
    for (int i : NewFactOrder())
        if (PresumedKnown(i) && fresh(i)) return i;
    for (int i : NewFactOrder())
        if (fresh(i)) return i;
    return std::nullopt;
}

std::optional<int> PracticeChooser::NextProbe() {
    while (checkAt_ < checkTables_.size()) {
        const int32_t x = checkTables_[checkAt_];
        const int fact = FactIndex(x, kProbes[static_cast<size_t>(probe_)]);
        if (facts_[static_cast<size_t>(fact)] && fact != last_) return fact;
        // A probe outside the set (or just asked): the table's other probe, or the next.
        if (probe_ == 0) {
            probe_ = 1;
        } else {
            probe_ = 0;
            ++checkAt_;
        }
    }
    return std::nullopt;
}

std::vector<int32_t> PracticeChooser::KnownTables() const {
    return known_;
}

std::optional<int> PracticeChooser::Next(Millis now) {
    if (mode_ == Mode::Check) {
        const auto probe = NextProbe();
        if (!probe) return std::nullopt;
        ++asked_;
        last_ = *probe;
        ++asks_[static_cast<size_t>(*probe)];
        inDrill_[static_cast<size_t>(*probe)] = true;
        return probe;
    }
    auto pick = [this](int fact, bool comeback) {
        const size_t k = static_cast<size_t>(fact);
        ++asked_;
        last_ = fact;
        if (!comeback) ++asks_[k];
        if (fluency_.facts[k].answers == 0 && !inDrill_[k]) {
            ++newToday_;
            sinceNew_ = 0;
        } else {
            ++sinceNew_;
        }
        inDrill_[k] = true;
        return fact;
    };
    // 1. A missed fact whose comeback is now (or overdue, when the one before it also was).
    int comeback = -1;
    for (int i = 0; i < kFacts; ++i) {
        const int32_t at = comebackAt_[static_cast<size_t>(i)];
        if (at != 0 && at <= asked_ + 1 && i != last_ &&
            (comeback < 0 || at < comebackAt_[static_cast<size_t>(comeback)]))
            comeback = i;
    }
    if (comeback >= 0) {
        comebackAt_[static_cast<size_t>(comeback)] = 0;
        return pick(comeback, true);
    }
    // 2. Due facts: learning before fluent, a pending miss first, then the highest chance.
    int due = -1;
    auto key = [&](int i) {
        const FactStatus& f = fluency_.facts[static_cast<size_t>(i)];
        const bool miss = f.pendingMiss != 0 && LocalDay(f.pendingMiss) < today_;
        // Among due facts the one whose chance is highest goes first: when more are due than
        // a day's practice takes, a fact just past the target is saved by one review, while
        // one long forgotten must be learned again whenever it comes.
        return std::make_tuple(f.state == FactState::Fluent, !miss, -Retrievability(f.memory, now),
                               i);
    };
    for (int i = 0; i < kFacts; ++i)
        if (Askable(i) && Due(i, now) && (due < 0 || key(i) < key(due))) due = i;
    // 3. A new fact, among known ones and within the day's quota.
    const int32_t floor = NewFloor();
    const int32_t quota = std::max(NewPace(), floor);
    const int32_t spacing = newToday_ < floor ? 1 : kNewSpacing;
    if (mode_ == Mode::Practice && newToday_ < quota && (due < 0 || sinceNew_ >= spacing))
        if (const auto fresh = NewFact()) return pick(*fresh, false);
    if (due >= 0) return pick(due, false);
    if (mode_ == Mode::Practice) return std::nullopt;
    // 4. The review: the lowest chance among the facts not asked today yet.
    int review = -1;
    for (int i = 0; i < kFacts; ++i) {
        const FactStatus& f = fluency_.facts[static_cast<size_t>(i)];
        if (f.answers == 0 || inDrill_[static_cast<size_t>(i)] || !Askable(i)) continue;
        if (review < 0 ||
            Retrievability(f.memory, now) <
                Retrievability(fluency_.facts[static_cast<size_t>(review)].memory, now))
            review = i;
    }
    if (review >= 0) return pick(review, false);
    return std::nullopt;
}

void PracticeChooser::Answered(int fact, const FactAnswer& answer) {
    if (fact < 0 || fact >= kFacts) return;
    const size_t i = static_cast<size_t>(fact);
    std::vector<FactAnswer>& answers = fluency_.answers[i];
    answers.push_back(answer);
    if (answers.size() > kModelAnswers) answers.erase(answers.begin());
    const FactStatus before = fluency_.facts[i];
    fluency_.facts[i] = Evaluate(answers, fluencySeconds_, answer.asked, fluency_.scale);
    // What the drill began with: a fact first asked now counts as new until today ends.
    fluency_.facts[i].firstAsked = before.answers ? before.firstAsked : answer.asked;
    const Grade grade = GradeOf(answer, fluencySeconds_);
    recent_.push_back(answer.correct);
    if (recent_.size() > kRecentWindow) recent_.erase(recent_.begin());
    if (mode_ == Mode::Check) {
        // A recalled probe earns the table its second; a second one marks it known. A probe
        // missed or slow ends the table: it is learned in practice, fact by fact.
        const bool recalled = grade == Grade::Good || grade == Grade::Easy;
        if (checkAt_ < checkTables_.size() && fact / 10 + 1 == checkTables_[checkAt_]) {
            if (recalled && probe_ == 0) {
                probe_ = 1;
            } else {
                if (recalled) known_.push_back(checkTables_[checkAt_]);
                probe_ = 0;
                ++checkAt_;
            }
        }
        return;
    }
    if (grade == Grade::Again && comebacks_[i] < kComebacksPerDrill) {
        ++comebacks_[i];
        // Three to five problems later, in a slot no other missed fact holds.
        const int32_t drawn = std::clamp(comebackGap_ ? comebackGap_() : 4, 3, 5);
        int32_t slot = asked_ + drawn;
        for (int32_t gap : {drawn, 3, 4, 5}) {
            const int32_t at = asked_ + gap;
            if (std::none_of(comebackAt_.begin(), comebackAt_.end(),
                             [at](int32_t c) { return c == at; })) {
                slot = at;
                break;
            }
        }
        comebackAt_[i] = slot;
    }
}

std::vector<int> PracticeChooser::BecameFluent() const {
    std::vector<int> out;
    for (int i = 0; i < kFacts; ++i)
        if (fluency_.facts[static_cast<size_t>(i)].state == FactState::Fluent &&
            startState_[static_cast<size_t>(i)] != FactState::Fluent)
            out.push_back(i);
    return out;
}

std::vector<int> PracticeChooser::Slipped() const {
    std::vector<int> out;
    for (int i = 0; i < kFacts; ++i)
        if (fluency_.facts[static_cast<size_t>(i)].state != FactState::Fluent &&
            startState_[static_cast<size_t>(i)] == FactState::Fluent)
            out.push_back(i);
    return out;
}

}  // namespace numerate::history
