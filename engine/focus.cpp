// Keyboard focus: the reading order of the reachable controls, the navigation keys and the
// ring.
#include "engine/focus.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scroll_view.h"
#include "engine/selectable.h"
#include "platform/draw_list.h"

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

// The grid a control is a cell of: the nearest enclosing FocusGrid.
FocusGrid* GridOf(const Selectable* control) {
    for (GameObject* o = control ? control->gameObject().parent() : nullptr; o; o = o->parent())
        if (auto* grid = o->GetComponent<FocusGrid>(); grid && grid->enabled()) return grid;
    return nullptr;
}

constexpr size_t kLeftFromKept = 8;

}  // namespace

std::vector<Selectable*> FocusNavigator::Order(Canvas& canvas, Scene& scene) const {
    // A grid stands in the order where its first cell reads, as the cell it last had.
    const std::vector<Selectable*> full = FullOrder(canvas, scene);
    std::vector<Selectable*> order;
    std::vector<FocusGrid*> seen;
    for (Selectable* control : full) {
        FocusGrid* grid = GridOf(control);
        if (!grid) {
            order.push_back(control);
            continue;
        }
        if (std::find(seen.begin(), seen.end(), grid) != seen.end()) continue;
        seen.push_back(grid);
        const bool keep = grid->current && GridOf(grid->current) == grid &&
                          std::find(full.begin(), full.end(), grid->current) != full.end();
        order.push_back(keep ? grid->current : control);
    }
    return order;
}

bool FocusNavigator::Live(Scene& scene, Selectable* control) const {
    const auto& all = scene.components();
    return control && std::find(all.begin(), all.end(), control) != all.end();
}

void FocusNavigator::Focus(Selectable* control) {
    if (focused_ && focused_ != control) {
        leftFrom_.erase(std::remove(leftFrom_.begin(), leftFrom_.end(), focused_), leftFrom_.end());
        leftFrom_.push_back(focused_);
        if (leftFrom_.size() > kLeftFromKept) leftFrom_.erase(leftFrom_.begin());
    }
    focused_ = control;
    if (FocusGrid* grid = GridOf(control)) grid->current = control;
}

bool FocusNavigator::MoveInGrid(Canvas& canvas, Scene& scene, int dx, int dy) {
    FocusGrid* grid = GridOf(focused_);
    if (!grid || !canvas.TakesPress(scene, *focused_)) return false;
    std::vector<Selectable*> cells;
    for (Selectable* control : FullOrder(canvas, scene))
        if (GridOf(control) == grid) cells.push_back(control);
    const auto it = std::find(cells.begin(), cells.end(), focused_);
    if (it == cells.end()) return false;
    const int columns = std::max(1, grid->columns);
    const int index = static_cast<int>(it - cells.begin());
    const int row = index / columns + dy, column = index % columns + dx;
    const int next = row * columns + column;
    if (column < 0 || column >= columns || row < 0 || next >= static_cast<int>(cells.size()))
        return false;  // past the edge: on to the stops around the grid
    Focus(cells[static_cast<size_t>(next)]);
    return true;
}

std::vector<Selectable*> FocusNavigator::FullOrder(Canvas& canvas, Scene& scene) const {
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
    if (canvas.TakesPress(scene, *focused_)) return;
    if (cameFrom_.empty()) {
        // Its view went away: back to the latest control left that is in reach again.
        for (auto it = leftFrom_.rbegin(); it != leftFrom_.rend(); ++it) {
            Selectable* back = *it;
            if (!Live(scene, back)) continue;
            if (back->navigable && back->IsActiveAndEnabled() && canvas.TakesPress(scene, *back)) {
                Focus(back);
                return;
            }
        }
        return;
    }
    // The ring's control went away with its dialog: back to where the ring came from. A
    // control is looked up among the scene's before it is read, as it may be gone.
    while (!cameFrom_.empty()) {
        Selectable* back = cameFrom_.back();
        cameFrom_.pop_back();
        if (!Live(scene, back)) continue;
        if (back->navigable && back->IsActiveAndEnabled() && canvas.TakesPress(scene, *back)) {
            focused_ = back;
            if (FocusGrid* grid = GridOf(back)) grid->current = back;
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
    auto indexOf = [&order](const Selectable* control) {
        const auto it = std::find(order.begin(), order.end(), control);
        return it == order.end() ? -1 : static_cast<int>(it - order.begin());
    };
    int at = indexOf(focused_);
    int index;
    if (at < 0 || !shown_) {
        // The first key shows the ring: on an open dialog's safe answer, else where it was,
        // else on the latest control it left that is in reach, else where the reading starts
        // (or ends, going back).
        int start = -1;
        for (Selectable* safe : SafeInReach(canvas, scene))
            if ((start = indexOf(safe)) >= 0) break;
        if (start < 0) start = at;
        for (auto it = leftFrom_.rbegin(); start < 0 && it != leftFrom_.rend(); ++it)
            if (Live(scene, *it)) start = indexOf(*it);
        index = start >= 0 ? start : (step > 0 ? 0 : n - 1);
    } else {
        index = ((at + step) % n + n) % n;
    }
    if (!shown_) safeInReach_ = SafeInReach(canvas, scene);  // dialogs open now are no news
    Focus(order[static_cast<size_t>(index)]);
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
    for (size_t i = 0; i < input.keysDownOrdered.size(); ++i) {
        const Key key = input.keysDownOrdered[i];
        const ActionTimeScope at(input.KeyTime(i));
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
                } else if (!(ringShown() &&
                             MoveInGrid(canvas, scene, key == Key::Right ? 1 : -1, 0))) {
                    Move(canvas, scene, key == Key::Right ? 1 : -1);
                }
                consumed.push_back(key);
                break;
            case Key::Down:
            case Key::Up:
                if (!(ringShown() && MoveInGrid(canvas, scene, 0, key == Key::Down ? 1 : -1)))
                    Move(canvas, scene, key == Key::Down ? 1 : -1);
                consumed.push_back(key);
                break;
            case Key::Tab:
                Move(canvas, scene, 1);
                consumed.push_back(key);
                break;
            case Key::BackTab:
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
