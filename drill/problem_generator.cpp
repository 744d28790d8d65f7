// The problem generator: draws the next problem of the running drill, refuses repeats,
// counts it in the records, writes the question and the four options, and recolours the
// answer buttons.
#include <algorithm>
#include <string>

#include "core/glyphs.h"
#include "core/operation_id.h"
#include "core/operations.h"
#include "drill/extensions.h"
#include "drill/game_controller.h"
#include "platform/log.h"
#include "platform/number_format.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/tweens.h"

namespace numerate::drill {

namespace {

constexpr int kMaxRejected = 100;
// Random tries of the learn pair draw before it turns to the list of the range's pairs. The
// rule admits few draws at a large bound (division at 1000: about one in 140), so the cap is
// high enough that only a range whose pairs are all used reaches the list.
constexpr int kPairDrawAttempts = 4096;

// Uniform over lo .. hi, both included; an empty range yields lo.
int DrawInclusive(platform::Random& random, int lo, int hi) {
    return random.Range(lo, hi + 1);
}

std::string ExpressionKey(int32_t left, int32_t operationId, int32_t right) {
    std::string key = platform::FormatInt(left);
    key += '_';
    key += platform::FormatInt(operationId);
    key += '_';
    key += platform::FormatInt(right);
    return key;
}

std::string OperatorText(int32_t operationId) {
    return core::IsOperation(operationId) ? core::Operation(operationId).questionSign : "";
}

bool Contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

std::string GameController::QuestionText(int32_t left, int32_t operationId, int32_t right) {
    return platform::FormatInt(left) + OperatorText(operationId) + platform::FormatInt(right) +
           " = ";
}

bool GameController::WasAsked(const std::string& key) const {
    return std::find(previousExpressions.begin(), previousExpressions.end(), key) !=
           previousExpressions.end();
}

void GameController::Generate() {
    if (!isPlaying) return;
    if (practice) {
        GeneratePractice();
        return;
    }
    if (available_operations.empty()) {
        // The menus keep the start buttons off without an operation; a drill started some
        // other way has nothing to draw.
        platform::Log::Warning("[MyLog] No operation to draw a problem from");
        return;
    }
    platform::Random& random = scene().random();
    RangeSet range{1, 10};
    if (!RangeLevels.empty())
        range = RangeLevels[static_cast<size_t>(std::clamp<int32_t>(
            currentRangeLevel, 0, static_cast<int32_t>(RangeLevels.size()) - 1))];
    const int32_t level = currentLevel;

    int rejected = 0;
    int32_t a = 0, b = 0, r = 0;
    std::string key;
    // Operations whose learn pairs have all been asked in this drill. While another operation
    // is left, the draw turns to it; a used pair comes again only when none is left.
    std::vector<int32_t> drawFrom = available_operations;
    for (;;) {
        tempAnswers.clear();
        answer_time = 0;
        const int count = static_cast<int>(drawFrom.size());
        int index = random.Range(0, count);
        if (index < 0 || index >= count) index = 0;
        currentOperationID = drawFrom[static_cast<size_t>(index)];

        a = gameMode ? DrawInclusive(random, 5 * level, 5 * level + 4)
                     : DrawInclusive(random, range.min, range.max - 1);
        if (multTrain) a = DrawInclusive(random, 1, 10);
        b = 0;
        bool acceptRepeat = false;

        switch (currentOperationID) {
            case core::kAddition: {
                b = gameMode ? DrawInclusive(random, 1, 5 * level + 4)
                             : DrawInclusive(random, range.min, range.max - 1);
                r = a + b;
                int32_t w1 = a - b;
                if (a < b) w1 = (b - a == r) ? 2 * r : b - a;
                tempAnswers.push_back(w1);
                tempAnswers.push_back(Contains(tempAnswers, r + 1) ? r + 2 : r + 1);
                tempAnswers.push_back(r - 1);
                break;
            }
            case core::kSubtraction: {
                if (gameMode)
                    b = DrawInclusive(random, 1, a);
                else
                    b = DrawInclusive(random, range.min, currentRangeLevel == 0 ? a : a - 1);
                r = a - b;
                tempAnswers.push_back(r + 1);
                tempAnswers.push_back(a == b ? a : r - 1);
                tempAnswers.push_back(a + b);
                break;
            }
            case core::kMultiplication: {
                if (gameMode) {
                    b = DrawInclusive(random, 1, 2 * level);
                } else if (multTrain) {
                    b = DrawInclusive(random, 1, 10);
                } else {
                    const Pair pair = DrawLearnPair(core::kMultiplication);
                    a = pair.left;
                    b = pair.right;
                    acceptRepeat = pair.repeat;
                }
                r = a * b;
                tempAnswers.push_back(r + b);
                tempAnswers.push_back(r - 1);
                tempAnswers.push_back(a == 1 || b == 1 ? r + 2 : r + 1);
                break;
            }
            case core::kDivision: {
                int32_t q = 0;
                if (gameMode) {
                    const int32_t bound = std::min(4 * level, 12);
                    q = DrawInclusive(random, 1, bound - 1);
                    b = DrawInclusive(random, 1, bound - 1);
                    a = q * b;
                } else if (multTrain) {
                    q = DrawInclusive(random, 1, 10);
                    b = DrawInclusive(random, 1, 10);
                    a = q * b;
                } else {
                    const Pair pair = DrawLearnPair(core::kDivision);
                    a = pair.left;
                    b = pair.right;
                    q = pair.result;
                    acceptRepeat = pair.repeat;
                }
                r = q;
                if (gameMode) {
                    tempAnswers.push_back(a - b == r ? r + 1 : a - b);
                    tempAnswers.push_back(a + b);
                    if (a * b == r)
                        tempAnswers.push_back(2 * r);
                    else
                        tempAnswers.push_back(Contains(tempAnswers, a * b) ? r + 2 : a * b);
                } else {
                    tempAnswers.push_back(r + 1);
                    tempAnswers.push_back(r + 2);
                    tempAnswers.push_back(r - 1 < 1 ? r + 3 : r - 1);
                }
                break;
            }
            default:
                // Ids come from the operation switches (1 to 4); anything else asks a + 0.
                r = a;
                tempAnswers = {r + 1, r + 2, r - 1};
                break;
        }
        key = ExpressionKey(a, currentOperationID, b);
        if (rejected >= kMaxRejected) {
            platform::Log::Info("Maximum reached!");
            break;
        }
        if (acceptRepeat) {
            // The pair draw ran out of new pairs: try the other operations first.
            drawFrom.erase(drawFrom.begin() + index);
            if (drawFrom.empty()) {
                platform::Log::Info(
                    "[MyLog] Every pair of the range has been asked; one is asked again");
                break;
            }
            ++rejected;
            continue;
        }
        if (!WasAsked(key)) break;
        ++rejected;
    }

    // Only the problem shown counts: a rejected candidate was never seen by the player.
    if (core::IsOperation(currentOperationID)) TotalSums[currentOperationID] += 1;
    previousExpressions.push_back(key);
    NoteProblemShown(a, b);
    tempAnswers.push_back(r);
    result_value = r;

    if (question) {
        question->SetText(platform::FormatInt(a) + OperatorText(currentOperationID) +
                          platform::FormatInt(b) + " = ");
        FadeScaleAppear(*question);
    }
    if (inputTxt) FadeScaleAppear(*inputTxt);

    if (gameMode) {
        SetInputActive(lastTimedGame_ && lastTimedGame_->typed);
    } else {
        LearnResults.push_back(
            ResultText(platform::FormatInt(a), platform::FormatInt(b), currentOperationID));
        ChooseInputStyle();
    }

    if (isInput) {
        PrepareTypedAnswer();
    } else {
        Extensions::Shuffle(tempAnswers, random);
        FillAnswerButtons();
    }
    ChangeBackground();
}

void GameController::FillAnswerButtons() {
    for (size_t i = 0; i < 4 && i < answers.size() && i < tempAnswers.size(); ++i) {
        platform::TextLabel* label = answers[i];
        if (!label) continue;
        const std::string text = platform::FormatInt(tempAnswers[i]);
        label->SetText(text);
        label->SetFontSize(static_cast<float>(GetFontSize(text)));
        FadeScaleAppear(*label);
        if (auto* button = label->gameObject().GetComponent<platform::Button>())
            button->interactable = true;
    }
}

int32_t GameController::GetFontSize(const std::string& answer) {
    switch (answer.size()) {
        case 1:
            return 250;
        case 2:
            return 200;
        case 3:
            return 140;
        case 4:
            return 100;
        default:
            return 75;
    }
}

void GameController::ChangeBackground() {
    platform::Random& random = scene().random();
    std::vector<platform::GameObject*> working;
    for (platform::TextLabel* label : answers)
        if (label) working.push_back(&label->gameObject());
    std::vector<platform::GameObject*> drawn;
    while (!working.empty() && drawn.size() < 4) {
        const int count = static_cast<int>(working.size());
        int index = random.Range(0, count);
        if (index < 0 || index >= count) index = 0;
        drawn.push_back(working[static_cast<size_t>(index)]);
        working.erase(working.begin() + index);
    }
    for (size_t i = 0; i < drawn.size() && i < randomColors.size(); ++i) {
        platform::GameObject* parent = drawn[i]->parent();
        platform::Image* image = parent ? parent->GetComponent<platform::Image>() : nullptr;
        if (image) platform::Tweens::Colour(*image, randomColors[i], 0.3f);
    }
}

// ---- Learn pairs ------------------------------------------------------------------------------

GameController::Pair GameController::DrawLearnPair(int32_t operationId) {
    platform::Random& random = scene().random();
    int32_t bound = 20;
    if (currentRangeLevel == 1) {
        bound = 60;
    } else if (currentRangeLevel >= 2 && !RangeLevels.empty()) {
        bound = RangeLevels[static_cast<size_t>(std::min<int32_t>(
                                currentRangeLevel, static_cast<int32_t>(RangeLevels.size()) - 1))]
                    .max;
    }
    const bool multiplication = operationId == core::kMultiplication;
    // Below these bounds no pair with both numbers from 2 (and unequal factors) exists.
    const bool admissibleExists = multiplication ? bound >= 6 : bound >= 4;
    if (admissibleExists) {
        for (int attempt = 0; attempt < kPairDrawAttempts; ++attempt) {
            const int32_t p = DrawInclusive(random, 2, bound);
            const int32_t right = DrawInclusive(random, 2, bound);
            const int32_t left = multiplication ? p / right : p * right;
            if (left < 2 || left > bound || left == right) continue;
            if (WasAsked(ExpressionKey(left, operationId, right))) continue;
            return {left, right, multiplication ? left * right : p, false};
        }
    }
    // The draws kept missing, every pair has been used, or the range has none: choose from
    // the list of the range's pairs, a new one while any is left.
    const auto& pairs = PairList(operationId, bound);
    std::vector<size_t> unused;
    for (size_t i = 0; i < pairs.size(); ++i)
        if (!WasAsked(ExpressionKey(pairs[i].first, operationId, pairs[i].second)))
            unused.push_back(i);
    Pair pair;
    size_t chosen = 0;
    if (!unused.empty()) {
        int index = random.Range(0, static_cast<int>(unused.size()));
        if (index < 0 || index >= static_cast<int>(unused.size())) index = 0;
        chosen = unused[static_cast<size_t>(index)];
    } else {
        int index = random.Range(0, static_cast<int>(pairs.size()));
        if (index < 0 || index >= static_cast<int>(pairs.size())) index = 0;
        chosen = static_cast<size_t>(index);
        pair.repeat = true;
    }
    pair.left = pairs[chosen].first;
    pair.right = pairs[chosen].second;
    pair.result = multiplication ? pair.left * pair.right : pair.left / pair.right;
    return pair;
}

const std::vector<std::pair<int32_t, int32_t>>& GameController::PairList(int32_t operationId,
                                                                         int32_t bound) {
    auto found = pairLists_.find({operationId, bound});
    if (found != pairLists_.end()) return found->second;
    std::vector<std::pair<int32_t, int32_t>> pairs;
    const bool multiplication = operationId == core::kMultiplication;
    // Multiplication pairs are (factor, factor); division pairs (dividend, divisor).
    for (int32_t right = 2; right <= bound; ++right)
        for (int32_t other = 2; other * right <= bound; ++other) {
            if (multiplication && other == right) continue;
            pairs.push_back({multiplication ? other : other * right, right});
        }
    if (pairs.empty()) {
        // A range too small for the rule: numbers from 1, equal factors allowed, still
        // within the bound (at least 1 x 1).
        platform::Log::Info(
            "[MyLog] The range has no pair of numbers from 2; numbers from 1 are asked");
        const int32_t top = std::max<int32_t>(bound, 1);
        for (int32_t right = 1; right <= top; ++right)
            for (int32_t other = 1; other * right <= top; ++other)
                pairs.push_back({multiplication ? other : other * right, right});
    }
    return pairLists_.emplace(std::make_pair(operationId, bound), std::move(pairs)).first->second;
}

}  // namespace numerate::drill
