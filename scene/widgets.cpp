// Building blocks of the scene's views.
#include "scene/widgets.h"

namespace numerate::scene {

using namespace platform;

GameObject& MakeObject(Scene& s, GameObject* parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject& o = s.CreateObject(std::move(name), parent);
    o.rect().Place(anchor, position, size);
    return o;
}

GameObject& MakePanel(Scene& s, GameObject* parent, std::string name) {
    GameObject& o = s.CreateObject(std::move(name), parent);
    o.rect().Stretch();
    o.AddComponent<CanvasGroup>();
    return o;
}

Image& MakeImage(Scene& s, GameObject* parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                 Color color, float cornerRadius) {
    GameObject& o = MakeObject(s, parent, std::move(name), anchor, position, size);
    Image& img = o.AddComponent<Image>();
    img.color = color;
    img.cornerRadius = cornerRadius;
    return img;
}

TextLabel& MakeLabel(Scene& s, GameObject* parent, std::string name, std::string text, Vec2 anchor,
                     Vec2 position, Vec2 size, float fontSize, Color color, HorizontalAlignment align) {
    GameObject& o = MakeObject(s, parent, std::move(name), anchor, position, size);
    TextLabel& label = o.AddComponent<TextLabel>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(align, VerticalAlignment::Middle);
    return label;
}

Button& MakeButton(Scene& s, GameObject* parent, std::string name, std::string caption, Vec2 anchor,
                   Vec2 position, Vec2 size, Color face, float fontSize) {
    Image& img = MakeImage(s, parent, std::move(name), anchor, position, size, face, theme::kCornerRadius);
    GameObject& o = img.gameObject();
    Button& button = o.AddComponent<Button>();
    button.targetGraphic = &img;
    GameObject& l = s.CreateObject("Label", &o);
    l.rect().Stretch(24, 8, 24, 8);
    TextLabel& label = l.AddComponent<TextLabel>();
    label.SetText(std::move(caption));
    label.SetFontSize(fontSize);
    label.SetColor(theme::kText);
    return button;
}

TextLabel* CaptionOf(const Button& button) {
    GameObject* label = button.gameObject().FindChild("Label");
    return label ? label->GetComponent<TextLabel>() : nullptr;
}

i18n::MultiText& Localize(LabelBase& label, std::string key, std::string before, std::string after) {
    i18n::MultiText& text = label.gameObject().AddComponent<i18n::MultiText>();
    text.text_key = std::move(key);
    text.before_string = std::move(before);
    text.after_string = std::move(after);
    return text;
}

}  // namespace numerate::scene
