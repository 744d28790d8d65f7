// Keyboard focus: the reading order of the reachable controls, the navigation keys and the
// ring.
#include "platform/focus.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas.h"
#include "platform/draw_list.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/scroll_view.h"
#include "platform/selectable.h"

namespace numerate::platform {

namespace {

Vec2 Centre(const Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// The scroll view the keys scroll: one that takes them, has something to scroll and is not
// covered (a press at its centre lands in it).
ScrollView* KeyScrollTarget(Canvas& canvas, Scene& scene) {
    for (Component* c : scene.components()) {
        auto* view = dynamic_cast<ScrollView*>(c);
        if (!view || !view->keyboardScrolls || !view->IsActiveAndEnabled() ||
            view->MaxOffset() <= 0)
            continue;
        Component* hit = canvas.HitTest(scene, Centre(view->rect().CanvasRect()));
        for (GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->parent())
            if (o == &view->gameObject()) return view;
    }
    return nullptr;
}

}  // namespace

std::vector<Selectable*> FocusNavigator::Order(Canvas& canvas, Scene& scene) const {
    struct Entry {
        Selectable* control;
        Rect rect;
    };
    std::vector<Entry> entries;
    for (Component* c : scene.components()) {
        auto* control = dynamic_cast<Selectable*>(c);
        if (!control || !control->navigable || !control->IsActiveAndEnabled()) continue;
        if (!canvas.TakesPress(scene, *control)) continue;
        entries.push_back({control, control->rect().CanvasRect()});
    }
    // Rows from the top: a control whose centre lies within the height of a row's first
    // (highest) control joins that row; each row then reads from the left.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.rect.y + a.rect.h > b.rect.y + b.rect.h;
    });
    std::vector<Selectable*> order;
    size_t rowStart = 0;
    while (rowStart < entries.size()) {
        const Rect& first = entries[rowStart].rect;
        size_t rowEnd = rowStart + 1;
        while (rowEnd < entries.size()) {
            const float cy = Centre(entries[rowEnd].rect).y;
            if (cy < first.y || cy > first.y + first.h) break;
            ++rowEnd;
        }
        std::stable_sort(entries.begin() + static_cast<std::ptrdiff_t>(rowStart),
                         entries.begin() + static_cast<std::ptrdiff_t>(rowEnd),
                         [](const Entry& a, const Entry& b) { return a.rect.x < b.rect.x; });
        for (size_t i = rowStart; i < rowEnd; ++i) order.push_back(entries[i].control);
        rowStart = rowEnd;
    }
    return order;
}

std::vector<Selectable*> FocusNavigator::SafeInReach(Canvas& canvas, Scene& scene) {
    // The safe answers are found once per scene build (the dialogs are made with the scene
    // and stay); a scene that grew is looked through again.
    if (safeScanned_ != scene.components().size()) {
        safeControls_.clear();
        for (Component* c : scene.components())
            if (auto* control = dynamic_cast<Selectable*>(c); control && control->focusOnOpen)
                safeControls_.push_back(control);
        safeScanned_ = scene.components().size();
    }
    std::vector<Selectable*> out;
    for (Selectable* control : safeControls_)
        if (control->navigable && control->IsActiveAndEnabled() &&
            canvas.TakesPress(scene, *control))
            out.push_back(control);
    return out;
}

void FocusNavigator::Settle(Canvas& canvas, Scene& scene) {
    if (!ringShown()) {
        safeInReach_.clear();
        cameFrom_.clear();
        return;
    }
    std::vector<Selectable*> now = SafeInReach(canvas, scene);
    for (Selectable* safe : now) {
        if (std::find(safeInReach_.begin(), safeInReach_.end(), safe) != safeInReach_.end() ||
            safe == focused_)
            continue;
        cameFrom_.push_back(focused_);
        focused_ = safe;
    }
    safeInReach_ = std::move(now);
    if (cameFrom_.empty() || canvas.TakesPress(scene, *focused_)) return;
    // The ring's control went away with its dialog: back to where the ring came from. A
    // control is looked up among the scene's before it is read, as it may be gone.
    while (!cameFrom_.empty()) {
        Selectable* back = cameFrom_.back();
        cameFrom_.pop_back();
        const auto& all = scene.components();
        if (std::find(all.begin(), all.end(), back) == all.end()) continue;
        if (back->navigable && back->IsActiveAndEnabled() && canvas.TakesPress(scene, *back)) {
            focused_ = back;
            return;
        }
    }
}

void FocusNavigator::Move(Canvas& canvas, Scene& scene, int step) {
    const std::vector<Selectable*> order = Order(canvas, scene);
    if (order.empty()) {
        shown_ = false;
        return;
    }
    const int n = static_cast<int>(order.size());
    auto it = std::find(order.begin(), order.end(), focused_);
    int index;
    if (it == order.end() || !shown_) {
        // The first key shows the ring where the reading starts (or ends, going back).
        index = it != order.end() ? static_cast<int>(it - order.begin()) : (step > 0 ? 0 : n - 1);
    } else {
        index = ((static_cast<int>(it - order.begin()) + step) % n + n) % n;
    }
    if (!shown_) safeInReach_ = SafeInReach(canvas, scene);  // dialogs open now are no news
    focused_ = order[static_cast<size_t>(index)];
    shown_ = true;
}

void FocusNavigator::Process(Canvas& canvas, Scene& scene, const InputState& input,
                             std::vector<Key>& consumed) {
    if (scene_ != &scene) {
        Forget();
        scene_ = &scene;
    }
    for (const PointerEvent& e : input.pointer)
        if (e.phase == PointerPhase::Down) shown_ = false;  // the player took the mouse
    Settle(canvas, scene);
    for (Key key : input.keysDownOrdered) {
        const bool pageKey = key == Key::PageUp || key == Key::PageDown;
        if (pageKey || ((key == Key::Up || key == Key::Down) && !ringShown())) {
            if (ScrollView* list = KeyScrollTarget(canvas, scene)) {
                const float units = pageKey ? list->PageHeight() : list->wheelStep;
                list->ScrollBy(key == Key::Up || key == Key::PageUp ? units : -units);
                consumed.push_back(key);
                continue;
            }
        }
        auto* slider = ringShown() ? dynamic_cast<Slider*>(focused_) : nullptr;
        if (slider && !canvas.TakesPress(scene, *slider)) slider = nullptr;
        switch (key) {
            case Key::Left:
            case Key::Right:
                if (slider) {
                    const float step =
                        slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10;
                    slider->SetValue(slider->value() + (key == Key::Right ? step : -step));
                } else {
                    Move(canvas, scene, key == Key::Right ? 1 : -1);
                }
                consumed.push_back(key);
                break;
            case Key::Tab:
            case Key::Down:
                Move(canvas, scene, 1);
                consumed.push_back(key);
                break;
            case Key::BackTab:
            case Key::Up:
                Move(canvas, scene, -1);
                consumed.push_back(key);
                break;
            case Key::Enter:
            case Key::Space:
                if (ringShown() && canvas.TakesPress(scene, *focused_)) {
                    Canvas::Click(*focused_);
                    consumed.push_back(key);
                }
                break;
            default:
                break;
        }
    }
}

void FocusNavigator::AppendRing(Canvas& canvas, Scene& scene, DrawList& out) {
    if (!ringShown() || scene_ != &scene) return;
    Settle(canvas, scene);  // a dialog opened by this frame's keys has the ring at once
    if (!canvas.TakesPress(scene, *focused_)) return;
    const GameObject& object = focused_->gameObject();
    const Image* face =
        focused_->targetGraphic ? focused_->targetGraphic : object.GetComponent<Image>();
    float radius = 0;
    if (face) {
        const Transform2D t = face->rect().LocalToCanvas();
        radius = face->cornerRadius * std::min(std::abs(t.scale.x), std::abs(t.scale.y));
    }
    const Rect r = focused_->rect().CanvasRect();
    const float out_by = ringGap + ringWidth;
    DrawItem item;
    item.kind = DrawItem::Kind::Rect;
    item.object = &object;
    // A control near the canvas edge (a corner button of the top bar) has its ring drawn
    // closer on that side, so that the canvas's clip does not cut it open.
    const float left = std::max(0.0f, r.x - out_by), bottom = std::max(0.0f, r.y - out_by);
    const float right = std::min(RectTransform::kCanvasWidth, r.x + r.w + out_by);
    const float top = std::min(RectTransform::kCanvasHeight, r.y + r.h + out_by);
    item.rect = {left, bottom, right - left, top - bottom};
    item.color = ringColor;
    item.cornerRadius = radius + out_by;
    item.ringThickness = ringWidth;
    out.items.push_back(item);
}

}  // namespace numerate::platform
