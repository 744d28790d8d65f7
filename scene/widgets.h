// Building blocks of the scene's views: panels, images, labels, buttons, toggles, sliders,
// dialogs and view titles, styled by the theme. Every helper creates its objects under
// `parent` and returns the main component; positions are anchored in the parent (y-up
// canvas units). The definition structs hold the defaults: name only what differs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/label.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/selectable.h"
#include "i18n/multi_text.h"
#include "scene/layout.h"
#include "scene/theme.h"

namespace numerate::scene {

using platform::Color;
using platform::GameObject;
using platform::Scene;
using platform::Vec2;

// An object placed at `anchor` of its parent, its centre `position` away, of `size`.
GameObject& MakeObject(Scene& s, GameObject* parent, std::string name, Vec2 anchor = {0.5f, 0.5f},
                       Vec2 position = {0, 0}, Vec2 size = {100, 100});
// An object that fills its parent, with a canvas group (a view's root).
GameObject& MakePanel(Scene& s, GameObject* parent, std::string name);
platform::Image& MakeImage(Scene& s, GameObject* parent, std::string name, Vec2 anchor,
                           Vec2 position, Vec2 size, Color color, float cornerRadius = 0);
// A label filling `size` at the anchor; text as given (localized labels get their key later).
platform::TextLabel& MakeLabel(
    Scene& s, GameObject* parent, std::string name, std::string text, Vec2 anchor, Vec2 position,
    Vec2 size, float fontSize, Color color = theme::kText,
    platform::HorizontalAlignment align = platform::HorizontalAlignment::Center);
// A rounded button: the object carries the face image and the button; its child "Label"
// carries the caption.
platform::Button& MakeButton(Scene& s, GameObject* parent, std::string name, std::string caption,
                             Vec2 anchor, Vec2 position, Vec2 size, Color face = theme::kAccent,
                             float fontSize = theme::kButtonSize);
// The caption label of a button made by MakeButton.
platform::TextLabel* CaptionOf(const platform::Button& button);
// Where an object sits in its parent: its centre `position` away from `anchor`, of `size`.
struct Box {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{100, 100};
};
// The box of a layout slot under `anchor` of the same parent.
Box In(const Slot& slot, Vec2 anchor = {0.5f, 0.5f});

inline constexpr Vec2 kTop{0.5f, 1};
inline constexpr Vec2 kBottom{0.5f, 0};
inline constexpr Vec2 kCentre{0.5f, 0.5f};

struct LabelDef {
    std::string name{};
    std::string text{};                // English: stays when the key is missing
    std::optional<std::string> key{};  // localized by this key; "" follows the language's font only
    Box box{};
    float fontSize = theme::kBodySize;
    Color color = theme::kText;
    platform::HorizontalAlignment align = platform::HorizontalAlignment::Center;
    float fitMin = 0;  // > 0: shrinks to its width, never below this size
};
platform::TextLabel& MakeLabel(Scene& s, GameObject* parent, const LabelDef& def);

struct ButtonDef {
    std::string name{};
    std::string caption{};  // English: stays when the key is missing
    std::optional<std::string> key{};
    Box box{};
    Color face = theme::kAccent;
    float fontSize = theme::kButtonSize;
    Padding captionPadding{24, 8, 24, 8};
    float fitMin = 0;  // > 0: the caption shrinks to its width, never below this
    std::optional<platform::Key> shortcut{};
    std::function<void()> onClick{};
};
platform::Button& MakeButton(Scene& s, GameObject* parent, const ButtonDef& def);

// A choice of a toggle group: a face with a caption and an accent underline shown while on.
struct ToggleDef {
    std::string name{};
    std::string caption{};
    std::string key{};
    Box box{};
    platform::ToggleGroup* group = nullptr;
    bool on = false;
    std::function<void(bool)> onValueChanged{};
};
platform::Toggle& MakeToggle(Scene& s, GameObject* parent, const ToggleDef& def);

// A track with a fill from the left up to the value and, when it has a size, a round handle.
struct SliderDef {
    std::string name{};
    Box box{};
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    bool interactable = true;  // false: a gauge the code drives
    Color track = theme::kSurface;
    Color fill = theme::kAccent;
    float handleSize = 0;  // 0: no handle
    std::function<void(float)> onValueChanged{};
};
platform::Slider& MakeSlider(Scene& s, GameObject* parent, const SliderDef& def);

// The title of a view, centred in the top bar between the back button and the corner.
struct ViewTitleDef {
    std::string text{};
    std::string key{};
    float width = 1080 - 2 * 260;
    float fitMin = 48;  // 0: keeps its size
};
platform::TextLabel& MakeViewTitle(Scene& s, GameObject& panel, const ViewTitleDef& def);

// A dialog over everything: a dim over the whole canvas that takes the presses meant for
// what is below, a card with a title, an optional text and its answers along its bottom
// edge (a row, or a column when `stacked`).
struct DialogDef {
    Vec2 cardSize{960, 520};
    LabelDef title{};
    std::optional<LabelDef> text{};
    std::vector<ButtonDef> buttons{};  // boxes are filled in; their face and caption are kept
    bool stacked = false;
    float buttonsBottom = 60;  // from the card's bottom edge to the lowest answer's
    float buttonWidth = 0;     // stacked answers; 0: the card less two margins
};
struct Dialog {
    GameObject* card = nullptr;
    std::vector<platform::Button*> buttons{};
};
// Builds the dialog under `root`, which fills the canvas.
Dialog MakeDialog(Scene& s, GameObject& root, const DialogDef& def);
// Hides `dialog` whenever `panel` is hidden: a view change from elsewhere (a reload, the
// phone's Back) would otherwise leave the panel's dialog open over the next view.
void CloseWithPanel(GameObject& panel, GameObject& dialog);

// Makes a label localized: it shows the value of `key` in the language in use, between
// `before` and `after`, in that language's font. Keep the English text in the label: it
// stays when the key is missing. With an empty key the label only follows the font.
i18n::MultiText& Localize(platform::LabelBase& label, std::string key, std::string before = "",
                          std::string after = "");

}  // namespace numerate::scene
