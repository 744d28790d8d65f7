// Building blocks of the scene's views.
#include "scene/widgets.h"

#include "engine/component.h"
#include "engine/key_binding.h"
#include "scene/fit_width.h"

namespace numerate::scene {

using namespace platform;

// Builds interface objects by composition: larger helpers call smaller ones and then add
// components to the object they get back. The overloads that take a definition struct hand its
// fields to the plain ones, then attach the optional extras: localization, width fitting, a
// shortcut, a listener. Toggles and sliders receive their starting state without notification and
// before their listener, so building them calls no listener. Objects are created in the scene
// under the given parent, and callers receive references or raw pointers that own nothing.
GameObject& MakeObject(Scene& s, GameObject* parent, std::string name, Vec2 anchor, Vec2 position,
                       Vec2 size) {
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

Image& MakeImage(Scene& s, GameObject* parent, std::string name, Vec2 anchor, Vec2 position,
                 Vec2 size, Color color, float cornerRadius) {
    GameObject& o = MakeObject(s, parent, std::move(name), anchor, position, size);
    Image& img = o.AddComponent<Image>();
    img.color = color;
    img.cornerRadius = cornerRadius;
    return img;
}

TextLabel& MakeLabel(Scene& s, GameObject* parent, std::string name, std::string text, Vec2 anchor,
                     Vec2 position, Vec2 size, float fontSize, Color color,
                     HorizontalAlignment align) {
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
    Image& img =
        MakeImage(s, parent, std::move(name), anchor, position, size, face, theme::kCornerRadius);
    GameObject& o = img.gameObject();
    Button& button = o.AddComponent<Button>();
    button.targetGraphic = &img;
    // The name "Label" is what CaptionOf searches for, so both must change together.
    GameObject& l = s.CreateObject("Label", &o);
    // The insets run left, bottom, right, top: a 300 by 100 button leaves 252 by 84 for its
    // caption.
    l.rect().Stretch(24, 8, 24, 8);
    TextLabel& label = l.AddComponent<TextLabel>();
    label.SetText(std::move(caption));
    label.SetFontSize(fontSize);
    label.SetColor(theme::kText);
    return button;
}

// Finds the caption by child name and returns null when there is no such child or it carries no
// TextLabel.
TextLabel* CaptionOf(const Button& button) {
    GameObject* label = button.gameObject().FindChild("Label");
    return label ? label->GetComponent<TextLabel>() : nullptr;
}

// The position is computed for the same anchor that is stored beside it; mixing two anchors would
// shift the object.
Box In(const Slot& slot, Vec2 anchor) {
    return {anchor, slot.Position(anchor), slot.size};
}

TextLabel& MakeLabel(Scene& s, GameObject* parent, const LabelDef& def) {
    TextLabel& label = MakeLabel(s, parent, def.name, def.text, def.box.anchor, def.box.position,
                                 def.box.size, def.fontSize, def.color, def.align);
    // Tests that a key is present, not that it has text: an empty key still attaches the
    // component. The fallback text is already in the label by now.
    if (def.key) Localize(label, *def.key);
    if (def.fitMin > 0) FitToWidth(label, def.fitMin);
    return label;
}

Button& MakeButton(Scene& s, GameObject* parent, const ButtonDef& def) {
    Button& button = MakeButton(s, parent, def.name, def.caption, def.box.anchor, def.box.position,
                                def.box.size, def.face, def.fontSize);
    // Dereferenced without a check because the MakeButton call above has just created the "Label"
    // child with its TextLabel.
    TextLabel& caption = *CaptionOf(button);
    const Padding& p = def.captionPadding;
    caption.rect().Stretch(p.left, p.bottom, p.right, p.top);
    if (def.key) Localize(caption, *def.key);
    if (def.fitMin > 0) FitToWidth(caption, def.fitMin);
    if (def.shortcut) button.gameObject().AddComponent<KeyBinding>().key = *def.shortcut;
    // An empty std::function throws when called, so it is not registered.
    if (def.onClick) button.onClick.AddListener(def.onClick);
    return button;
}

Toggle& MakeToggle(Scene& s, GameObject* parent, const ToggleDef& def) {
    const Vec2 size = def.box.size;
    Image& face = MakeImage(s, parent, def.name, def.box.anchor, def.box.position, size,
                            theme::kSurface, theme::kCornerRadius);
    // The underline spans 9 to 19 units above the face's bottom edge. The caption box below starts
    // at 21, so the two do not overlap: for a face 100 high it is 70 high and centred 6 above the
    // middle.
    Image& selected = MakeImage(s, &face.gameObject(), "Selected", {0.5f, 0}, {0, 14},
                                {size.x - 60, 10}, theme::kAccent, 5);
    selected.raycastTarget = false;
    MakeLabel(s, &face.gameObject(),
              {.name = "Label",
               .text = def.caption,
               .key = def.key,
               .box = {.position = {0, 6}, .size = {size.x - 20, size.y - 30}},
               .fontSize = theme::kCaptionSize});
    Toggle& toggle = face.gameObject().AddComponent<Toggle>();
    toggle.targetGraphic = &face;
    toggle.graphic = &selected.gameObject();
    toggle.group = def.group;
    toggle.SetIsOnWithoutNotify(def.on);
    // Sets the underline to match the starting state directly, without relying on the quiet setter
    // above to do it.
    selected.gameObject().SetActive(def.on);
    if (def.onValueChanged) toggle.onValueChanged.AddListener(def.onValueChanged);
    return toggle;
}

Slider& MakeSlider(Scene& s, GameObject* parent, const SliderDef& def) {
    // Half the height gives the track and its fill fully round ends: 20 for a track 40 high.
    const float radius = def.box.size.y / 2;
    Image& track = MakeImage(s, parent, def.name, def.box.anchor, def.box.position, def.box.size,
                             def.track, radius);
    // A gauge that cannot be moved does not catch presses either.
    track.raycastTarget = def.interactable;
    Slider& slider = track.gameObject().AddComponent<Slider>();
    slider.minValue = def.minValue;
    slider.maxValue = def.maxValue;
    slider.wholeNumbers = def.wholeNumbers;
    slider.interactable = def.interactable;
    GameObject& fill = s.CreateObject("Fill", &track.gameObject());
    fill.rect().Stretch();
    Image& fillImage = fill.AddComponent<Image>();
    fillImage.color = def.fill;
    fillImage.cornerRadius = radius;
    fillImage.raycastTarget = false;
    slider.fillRect = &fill.rect();
    if (def.handleSize > 0) {
        Image& handle =
            MakeImage(s, &track.gameObject(), "Handle", {0, 0.5f}, {0, 0},
                      {def.handleSize, def.handleSize}, theme::kText, def.handleSize / 2);
        handle.raycastTarget = false;
        slider.handleRect = &handle.rect();
    }
    // The value comes after the range, the whole-number rule and the fill and handle rects, since
    // it is to be applied to them.
    slider.SetValueWithoutNotify(def.value);
    if (def.onValueChanged) slider.onValueChanged.AddListener(def.onValueChanged);
    return slider;
}

TextLabel& MakeViewTitle(Scene& s, GameObject& panel, const ViewTitleDef& def) {
    return MakeLabel(s, &panel,
                     {.name = "Title",
                      .text = def.text,
                      .key = def.key,
                      .box = {.anchor = kTop,
                              .position = {0, -theme::kTopBarHeight / 2},
                              .size = {def.width, theme::kTopBarHeight}},
                      .fontSize = theme::kTitleSize,
                      .fitMin = def.fitMin});
}

namespace {

// Sits on the panel and passes the panel's disabling on to the dialog. The pointer is not owned,
// so the dialog must live as long as the panel can still be disabled.
class ClosesWithPanel : public platform::Component {
public:
    GameObject* dialog = nullptr;

protected:
    void OnDisable() override {
        if (dialog) dialog->SetActive(false);
    }
};

}  // namespace

void CloseWithPanel(GameObject& panel, GameObject& dialog) {
    panel.AddComponent<ClosesWithPanel>().dialog = &dialog;
}

// Creates the dim and then the card as siblings under the root, so hiding the root hides both; the
// result holds only the card and its buttons. Title and text boxes are relative to the card. The
// answers are laid out around a centre, moved down to the card's bottom edge and then built in the
// order given.
Dialog MakeDialog(Scene& s, GameObject& root, const DialogDef& def) {
    GameObject& dim = s.CreateObject("Dim", &root);
    dim.rect().Stretch();
    dim.AddComponent<Image>().color = theme::kDim;
    Dialog dialog;
    dialog.card = &MakeImage(s, &root, "Card", kCentre, {0, 0}, def.cardSize, theme::kSurface,
                             theme::kCornerRadius)
                       .gameObject();
    MakeLabel(s, dialog.card, def.title);
    if (def.text) MakeLabel(s, dialog.card, *def.text);

    const int n = static_cast<int>(def.buttons.size());
    const float h = theme::kTouchHeight;
    std::vector<Slot> slots;
    if (def.stacked) {
        const float width =
            def.buttonWidth > 0 ? def.buttonWidth : def.cardSize.x - 2 * theme::kMargin;
        // Gaps lie only between answers, hence one less than the answers: three of height 100 with
        // gaps of 20 take 340.
        const float height = static_cast<float>(n) * (h + theme::kGap) - theme::kGap;
        slots =
            LayoutColumn({.size = {width, height}, .gap = theme::kGap}, Repeat(n, {.extent = h}));
        for (Slot& slot : slots)
            slot.centre.y += def.buttonsBottom + height / 2 - def.cardSize.y / 2;
    } else {
        // Equal flex shares the width: two answers on a card 960 wide with gaps of 20 get (960 -
        // 40 - 20) / 2 = 450 each.
        slots = LayoutRow({.size = {def.cardSize.x, h},
                           .gap = theme::kGap,
                           .padding = {.left = theme::kGap, .right = theme::kGap}},
                          Repeat(n, {.flex = 1}));
        for (Slot& slot : slots) slot.centre.y += def.buttonsBottom + h / 2 - def.cardSize.y / 2;
    }
    for (int i = 0; i < n; ++i) {
        Slot slot = slots[static_cast<size_t>(i)];
        // The layout ran in an area of its own, so the slot needs the card's size before In can
        // express its centre from the card's bottom edge.
        slot.parentSize = def.cardSize;
        // A copy, because the definition is const and its box has to be replaced.
        ButtonDef b = def.buttons[static_cast<size_t>(i)];
        b.box = In(slot, kBottom);
        platform::Button& button = MakeButton(s, dialog.card, b);
        // The answer of the back key is the safe one, where the focus ring lands on opening.
        button.focusOnOpen = b.shortcut == platform::Key::Escape;
        dialog.buttons.push_back(&button);
    }
    return dialog;
}

// Each call adds a new MultiText, so call it once per label. The component is returned so that the
// caller can reach its strings later.
i18n::MultiText& Localize(LabelBase& label, std::string key, std::string before,
                          std::string after) {
    i18n::MultiText& text = label.gameObject().AddComponent<i18n::MultiText>();
    text.text_key = std::move(key);
    text.before_string = std::move(before);
    text.after_string = std::move(after);
    return text;
}

}  // namespace numerate::scene
