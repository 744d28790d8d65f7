// What the game and results views show beside the drill's own labels: the progress marks
// laid out for the drill's length, the time limit of a learn problem as a draining bar, the
// feedback on an answer, and the result lines' scroll bounds. None of it changes the drill.
#pragma once

#include <vector>

#include "engine/component.h"
#include "platform/math.h"
#include "ui/game_controller.h"

namespace numerate::platform {
class CanvasGroup;
class GameObject;
class Image;
class LabelBase;
class RectTransform;
class TextLabel;
}  // namespace numerate::platform

namespace numerate::i18n {
class MultiText;
}

namespace numerate::scene {

struct SceneRefs;

// Shows as many marks as the drill has problems, in rows of ten centred in the counter.
class ProgressMarks : public platform::Component {
public:
    drill::GameController* drill = nullptr;
    float columnStep = 90;  // between mark centres in a row
    float rowStep = 44;     // between rows
    int perRow = 10;

protected:
    void OnLateUpdate() override;

private:
    int laidOut_ = -1;
};

// A thin bar under the answer slot that drains over a learn problem's time limit and turns
// to the bad colour in its last second; hidden without a limit.
class TimeLimitBar : public platform::Component {
public:
    drill::GameController* drill = nullptr;
    platform::GameObject* track = nullptr;    // shown while a limit counts
    platform::RectTransform* fill = nullptr;  // stretched from the left to the time left
    platform::Image* fillImage = nullptr;
    platform::Color color;
    platform::Color lastSecondColor;

    float shownFraction() const { return fraction_; }

protected:
    void OnLateUpdate() override;

private:
    float fraction_ = 1;
};

// Feedback on an answer, never by colour alone. In a learn drill, during the check's pause:
// a typed answer in the good or bad colour followed by its right or wrong mark and, when
// wrong, a gap and the right one with the right mark; a pressed button in the good or bad
// colour with its mark in the corner, and the right one good with the right mark. In a
// game, whose next problem comes at once: the missed fact small under the question, fading
// out.
class AnswerFeedback : public platform::Component {
public:
    static constexpr float kMissedShown = 1.5f;  // seconds the missed fact stays
    static constexpr float kMissedFade = 0.6f;   // the last of them fading

    drill::GameController* drill = nullptr;
    platform::LabelBase* correction = nullptr;  // after the answer slot: the right answer
    platform::TextLabel* missed = nullptr;      // under the question: "7×8 = 56"
    platform::CanvasGroup* missedGroup = nullptr;
    std::vector<platform::TextLabel*> answerMarks;  // by answer button: the corner mark
    platform::Color good;                           // text on the background
    platform::Color bad;
    platform::Color goodFace;  // answer buttons' faces, under white text
    platform::Color badFace;

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    void Show(const drill::GameController::AnswerShown& shown);
    void EndLearnFeedback();

    bool learnShown_ = false;
    bool slotChanged_ = false;
    platform::Color slotColor_;  // the slot's own colour while feedback has changed it
    float missedAge_ = -1;       // seconds since the missed fact appeared; < 0 while hidden
};

// Keeps the scrolled results as tall as the lines shown, so a short list cannot be wheeled
// or dragged out of sight.
class ResultLinesBounds : public platform::Component {
public:
    platform::RectTransform* content = nullptr;
    std::vector<platform::TextLabel*> lines;
    float lineHeight = 76;
    float padding = 40;  // above the first line and below the last, together

protected:
    void OnLateUpdate() override;
};

// The marks' layout, the time-limit bar and the feedback labels on the game view.
void BuildDrillDisplay(SceneRefs& refs, platform::GameObject& panel);

// Shows the first-time check for what it is: a banner over the question and a skip button
// in the keypad's free cell, while a check runs.
class PracticeCheckBanner : public platform::Component {
public:
    drill::GameController* drill = nullptr;
    platform::GameObject* banner = nullptr;
    platform::GameObject* skip = nullptr;

protected:
    void OnLateUpdate() override;
};

// The results view's restart caption: "Try again", or the review a practice drill offers
// when it had nothing more to teach today.
class RestartCaption : public platform::Component {
public:
    drill::GameController* drill = nullptr;
    i18n::MultiText* caption = nullptr;

protected:
    void OnEnable() override;
};

}  // namespace numerate::scene
