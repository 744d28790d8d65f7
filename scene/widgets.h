// Building blocks of the scene's views: panels, images, labels, buttons, toggles, sliders,
// styled by the theme. Every helper creates its objects under `parent` and returns the
// main component; positions are anchored in the parent (y-up canvas units).
#pragma once

#include <string>

#include "i18n/multi_text.h"
#include "platform/canvas_group.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/selectable.h"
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
platform::Image& MakeImage(Scene& s, GameObject* parent, std::string name, Vec2 anchor, Vec2 position,
                           Vec2 size, Color color, float cornerRadius = 0);
// A label filling `size` at the anchor; text as given (localized labels get their key later).
platform::TextLabel& MakeLabel(Scene& s, GameObject* parent, std::string name, std::string text,
                               Vec2 anchor, Vec2 position, Vec2 size, float fontSize,
                               Color color = theme::kText,
                               platform::HorizontalAlignment align = platform::HorizontalAlignment::Center);
// A rounded button: the object carries the face image and the button; its child "Label"
// carries the caption.
platform::Button& MakeButton(Scene& s, GameObject* parent, std::string name, std::string caption,
                             Vec2 anchor, Vec2 position, Vec2 size, Color face = theme::kAccent,
                             float fontSize = theme::kButtonSize);
// The caption label of a button made by MakeButton.
platform::TextLabel* CaptionOf(const platform::Button& button);
// Makes a label localized: it shows the value of `key` in the language in use, between
// `before` and `after`, in that language's font. Keep the English text in the label: it
// stays when the key is missing. With an empty key the label only follows the font.
i18n::MultiText& Localize(platform::LabelBase& label, std::string key, std::string before = "",
                          std::string after = "");

}  // namespace numerate::scene
