// Tree walks of the canvas: the draw list, hit tests and pointer dispatch.
#include "engine/canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/key_binding.h"
#include "engine/label.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scroll_view.h"
#include "engine/selectable.h"
#include "engine/stroke.h"
#include "platform/draw_list.h"

namespace numerate::platform {
namespace {

// Measured beyond the top or bottom edge of the pressed control, see the Move case of
// ProcessInput.
constexpr float kDragThreshold = 24;  // canvas units a press moves before it becomes a drag

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The clip a walk starts with, from -1e9 to 1e9 on both axes, so intersecting it with the first
// mask leaves that mask's own rectangle.
const Rect kWholeCanvas{-1e9f, -1e9f, 2e9f, 2e9f};

}  // namespace

// The component count is the cache key: while it equals `known` the stored pointers are returned
// as they are, and a different count rebuilds the whole entry from empty.
const CanvasParts& CanvasPartsOf(const GameObject& o) {
    CanvasParts& p = o.canvasParts;
    if (p.known == o.components().size()) return p;
    p = CanvasParts{};
    p.known = o.components().size();
    for (const auto& c : o.components()) {
        Component* k = c.get();
        // The null checks keep the first match in component order, while labels are all collected;
        // DrawVisit emits their text in this same order.
        if (!p.image) p.image = dynamic_cast<Image*>(k);
        if (!p.group) p.group = dynamic_cast<CanvasGroup*>(k);
        if (!p.stroke) p.stroke = dynamic_cast<Stroke*>(k);
        if (dynamic_cast<RectMask*>(k)) p.masked = true;
        if (auto* label = dynamic_cast<LabelBase*>(k)) p.labels.push_back(label);
    }
    return p;
}

namespace {

const CanvasParts& PartsOf(const GameObject& o) {
    return CanvasPartsOf(o);
}

// Passed down by value, so what a group or mask changes for its subtree never reaches the
// siblings.
struct WalkState {
    float alpha = 1;
    bool raycasts = true;
    Rect clip = kWholeCanvas;
    // The parent's local rectangle and transform to the canvas (a root has none), so each
    // object's are worked out once from them, not again from the root up.
    Rect parentLocal = RectTransform::CanvasLocalRect();
    // Points into the Placement on the parent's stack frame in Walk; it stays valid because the
    // children are walked before that call returns.
    const Transform2D* parentToCanvas = nullptr;
};

// Where an object lies, as its RectTransform would say.
struct Placement {
    Rect local;
    Transform2D toCanvas;
    Rect canvasRect;
};

// Visits an object before its children and siblings in order, so later visits lie on top:
// DrawVisit relies on this for painting order and HitVisit for finding the topmost target. An
// inactive object cuts off its whole subtree.
template <class Visit>
void Walk(GameObject& o, WalkState state, Visit& visit) {
    if (!o.activeSelf()) return;
    const CanvasParts& parts = PartsOf(o);
    if (const CanvasGroup* g = parts.group) {
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25. Raycasts switched off by one group
        // cannot be switched on again by a group below it.
        state.alpha *= g->alpha;
        state.raycasts = state.raycasts && g->blocksRaycasts;
    }
    const RectTransform& rt = o.rect();
    Placement at;
    at.local = rt.LocalRectIn(state.parentLocal);
    at.toCanvas = rt.LocalToCanvasIn(state.parentLocal, state.parentToCanvas);
    at.canvasRect = RectTransform::CanvasRectOf(at.toCanvas, at.local);
    visit.Enter(o, state, at);
    const bool masked = parts.masked;
    // The mask goes into the copy for the children only; the object itself was entered with the
    // clip of its ancestors, so it does not clip itself.
    WalkState inner = state;
    inner.parentLocal = at.local;
    inner.parentToCanvas = &at.toCanvas;
    if (masked) {
        // Already cut by the outer masks, so each pushed clip is the full region in force and not
        // just this mask's share.
        inner.clip = Intersect(state.clip, at.canvasRect);
        visit.PushClip(o, inner.clip);
    }
    for (size_t i = 0; i < o.children().size(); ++i) Walk(*o.children()[i], inner, visit);
    // Comes after the last descendant and under the same condition as PushClip, which keeps the
    // pairs balanced and nested.
    if (masked) visit.PopClip(o);
}

template <class Visit>
void WalkScene(Scene& scene, Visit& visit) {
    const std::vector<GameObject*>& roots = scene.roots();
    for (size_t i = 0; i < roots.size(); ++i) Walk(*roots[i], WalkState{}, visit);
}

struct DrawVisit {
    DrawList& out;
    void Enter(GameObject& o, const WalkState& s, const Placement& at) {
        // Only this object's own items are skipped; Walk still goes on to the children and still
        // emits the clip pairs.
        if (s.alpha <= 0) return;
        const CanvasParts& parts = PartsOf(o);
        if (const Image* img = parts.image) {
            Color c = img->DrawColor();
            c.a *= s.alpha;
            // An amount of 0 hides the image only when a fill method is set; with FillMethod::None
            // the amount is ignored.
            if (c.a > 0 && !(img->fillMethod != FillMethod::None && img->fillAmount <= 0)) {
                const Transform2D& t = at.toCanvas;
                DrawItem item;
                item.kind = DrawItem::Kind::Rect;
                item.object = &o;
                item.rect = at.canvasRect;
                item.color = c;
                // Radius and thickness are single numbers, so under an uneven scale the smaller
                // axis decides: a radius of 10 at scale (2, 0.5) becomes 5.
                float scale = std::min(std::abs(t.scale.x), std::abs(t.scale.y));
                item.cornerRadius = img->cornerRadius * scale;
                item.ringThickness = img->ringThickness * scale;
                item.fill = img->fillMethod;
                item.fillAmount = std::clamp(img->fillAmount, 0.0f, 1.0f);
                item.fillClockwise = img->fillClockwise;
                out.items.push_back(item);
            }
        }
        if (const Stroke* stroke = parts.stroke; stroke && stroke->enabled()) {
            Color c = stroke->color;
            c.a *= s.alpha;
            const Transform2D& t = at.toCanvas;
            const float width = stroke->width * std::min(std::abs(t.scale.x), std::abs(t.scale.y));
            if (c.a > 0 && width > 0)
                for (const auto& [a, b] : stroke->segments) {
                    DrawItem item;
                    item.kind = DrawItem::Kind::Line;
                    item.object = &o;
                    item.from = t.Apply(a);
                    item.to = t.Apply(b);
                    item.lineWidth = width;
                    item.color = c;
                    // The bounds grow by half the line width on each side: from (10, 10) to (30,
                    // 10) at width 4 gives x 8, y 8, w 24, h 4.
                    const float h = width / 2;
                    const float x0 = std::min(item.from.x, item.to.x) - h,
                                y0 = std::min(item.from.y, item.to.y) - h;
                    item.rect = {x0, y0, std::abs(item.to.x - item.from.x) + width,
                                 std::abs(item.to.y - item.from.y) + width};
                    out.items.push_back(item);
                }
        }
        for (LabelBase* label : parts.labels) {
            if (!label->enabled() || label->text().empty()) continue;
            // Must run before the text info and geometry version are read, so the item describes
            // the current layout. The item keeps pointers to the label and its text info, so both
            // have to live until the list has been rendered.
            label->LayoutIfNeeded(at.local);
            DrawItem item;
            item.kind = DrawItem::Kind::Text;
            item.object = &o;
            item.label = label;
            item.text = &label->mutableTextInfo();
            item.textVersion = label->geometryVersion();
            item.transform = at.toCanvas;
            item.rect = at.canvasRect;
            // The inherited alpha travels separately here, whereas for images and strokes it is
            // already multiplied into the colour.
            item.alpha = s.alpha;
            out.items.push_back(item);
        }
    }
    void PushClip(GameObject& o, const Rect& clip) {
        DrawItem item;
        item.kind = DrawItem::Kind::PushClip;
        item.object = &o;
        item.rect = clip;
        out.items.push_back(item);
    }
    void PopClip(GameObject& o) {
        DrawItem item;
        item.kind = DrawItem::Kind::PopClip;
        item.object = &o;
        out.items.push_back(item);
    }
};

// The last raycast target drawn under the point is the topmost.
struct HitVisit {
    Vec2 at;
    GameObject* top = nullptr;
    void Enter(GameObject& o, const WalkState& s, const Placement& placed) {
        // The clip is that of the masks above the object, so a part scrolled out of a masked view
        // cannot be hit although its rectangle contains the point.
        if (!s.raycasts || !s.clip.Contains(at)) return;
        bool target = false;
        const CanvasParts& parts = PartsOf(o);
        if (const Image* img = parts.image; img && img->enabled() && img->raycastTarget)
            target = true;
        // Labels count only when the image did not already make the object a target, and then only
        // the first label is asked.
        if (!target && !parts.labels.empty())
            if (const LabelBase* l = parts.labels.front(); l->enabled() && l->raycastTarget)
                target = true;
        if (target && placed.canvasRect.Contains(at)) top = &o;
    }
    // Nothing to keep here: the clip already arrives with each Enter in the walk state.
    void PushClip(GameObject&, const Rect&) {}
    void PopClip(GameObject&) {}
};

// Starts at the object itself. A disabled component does not end the search, which goes on with
// the parents; a null object gives null.
template <class T>
T* NearestUp(GameObject* o) {
    for (; o; o = o->parent())
        if (T* t = o->GetComponent<T>(); t && t->enabled()) return t;
    return nullptr;
}

}  // namespace

// Appends to the list without clearing it; Engine::Step clears it before each frame.
void Canvas::BuildDrawList(Scene& scene, DrawList& out) {
    DrawVisit visit{out};
    WalkScene(scene, visit);
    focus_.AppendRing(*this, scene, out);  // over everything
}

Component* Canvas::HitTest(Scene& scene, Vec2 at) {
    // Whatever lies beyond the canvas is not shown, so it takes no press either.
    if (at.x < 0 || at.y < 0 || at.x >= RectTransform::kCanvasWidth ||
        at.y >= RectTransform::kCanvasHeight)
        return nullptr;
    HitVisit visit{at};
    WalkScene(scene, visit);
    if (!visit.top) return nullptr;
    // Selectables are sought up to the root before any scroll view is considered, so a button
    // inside a scroll view gets the press and the view gets it only where no control is.
    if (Selectable* s = NearestUp<Selectable>(visit.top)) return s;
    return NearestUp<ScrollView>(visit.top);
}

// Does not check whether something covers the control; ClickAt and the key bindings do that
// through HitTest first.
bool Canvas::Click(Selectable& control) {
    if (!control.IsInteractable()) return false;
    control.OnClick();
    return true;
}

bool Canvas::ClickAt(Scene& scene, Vec2 at) {
    auto* s = dynamic_cast<Selectable*>(HitTest(scene, at));
    return s && Click(*s);
}

void Canvas::ProcessInput(Scene& scene, const InputState& input) {
    // Press targets are raw pointers into one scene. On a change they are dropped without
    // OnPointerUp, and later Move or Up events of those pointers find no entry and do nothing.
    if (scene_ != &scene) {
        presses_.clear();
        scene_ = &scene;
    }
    for (const PointerEvent& e : input.pointer) {
        const ActionTimeScope at(input.EventTime(e));
        switch (e.phase) {
            case PointerPhase::Down: {
                Component* hit = HitTest(scene, e.position);
                auto* sel = dynamic_cast<Selectable*>(hit);
                // A non-interactable control swallows the press: a null target is recorded, and a
                // scroll view around it does not start dragging either.
                if (sel && !sel->IsInteractable()) hit = sel = nullptr;
                if (sel) sel->OnPointerDown(e.position);
                presses_[e.id] = {hit, false};
                if (auto* sv = dynamic_cast<ScrollView*>(hit)) sv->BeginDrag(e.position);
                break;
            }
            case PointerPhase::Move: {
                auto it = presses_.find(e.id);
                if (it == presses_.end() || !it->second.target) break;
                Component* target = it->second.target;
                // Tested before the general Selectable case, so a slider inside a scroll view
                // keeps its drag however far the pointer strays.
                if (auto* slider = dynamic_cast<Slider*>(target)) {
                    if (slider->IsInteractable()) slider->OnDrag(e.position);
                } else if (auto* sv = dynamic_cast<ScrollView*>(target)) {
                    sv->Drag(e.position);
                } else if (auto* sel = dynamic_cast<Selectable*>(target)) {
                    // A button press that moves far inside a scroll view turns into a scroll.
                    ScrollView* scroll = NearestUp<ScrollView>(&sel->gameObject());
                    Rect r = sel->rect().CanvasRect();
                    float dy = std::abs(e.position.y - (r.y + r.h / 2));
                    // The distance runs from the control's centre, not from where the press began:
                    // a control 60 high turns into a scroll beyond 30 + 24 = 54 units. Sideways
                    // movement does not count.
                    if (scroll && dy > r.h / 2 + kDragThreshold) {
                        // The control gets its OnPointerUp without a click, and with the target
                        // replaced, the later Up ends the scroll instead of clicking.
                        sel->OnPointerUp(e.position);
                        it->second.target = scroll;
                        scroll->BeginDrag(e.position);
                    }
                }
                break;
            }
            case PointerPhase::Up:
            case PointerPhase::Cancel: {
                auto it = presses_.find(e.id);
                if (it == presses_.end()) break;
                Component* target = it->second.target;
                // The erase invalidates `it`, so the target is copied out first.
                presses_.erase(it);
                if (!target) break;
                if (auto* sv = dynamic_cast<ScrollView*>(target)) {
                    sv->EndDrag();
                    break;
                }
                // The cast holds because HitTest returns only a Selectable, a ScrollView or null,
                // and the last two have been dealt with above.
                auto* sel = static_cast<Selectable*>(target);
                sel->OnPointerUp(e.position);
                // A click: released on the control it was pressed on, which still takes presses.
                if (e.phase == PointerPhase::Up && HitTest(scene, e.position) == sel &&
                    sel->IsInteractable())
                    sel->OnClick();
                break;
            }
            case PointerPhase::Wheel: {
                Component* hit = HitTest(scene, e.position);
                GameObject* from = hit ? &hit->gameObject() : nullptr;
                ScrollView* sv = dynamic_cast<ScrollView*>(hit);
                // Over a button the hit is the button, so the scroll view around it is looked up
                // from there.
                if (!sv) sv = NearestUp<ScrollView>(from);
                if (sv) sv->Scroll(e.wheel.y);
                break;
            }
        }
    }
    focusKeys_.clear();
    // Runs before the key bindings, which need to know the keys it used, and before the early
    // return, so it also runs in frames without a key press.
    focus_.Process(*this, scene, input, focusKeys_);
    if (input.keysDownOrdered.empty()) return;
    std::vector<Selectable*> targets;
    for (size_t i = 0; i < input.keysDownOrdered.size(); ++i) {
        const Key key = input.keysDownOrdered[i];
        const ActionTimeScope at(input.KeyTime(i));
        // A key the focus used (Enter on the ring's control) presses nothing else.
        if (std::find(focusKeys_.begin(), focusKeys_.end(), key) != focusKeys_.end()) continue;
        // Every control of the key is chosen before any is clicked: a click that closes a
        // dialog must not uncover, for the same press, the control the dialog was covering.
        targets.clear();
        for (Component* c : scene.components()) {
            auto* binding = dynamic_cast<KeyBinding*>(c);
            if (!binding || binding->key != key || !binding->IsActiveAndEnabled()) continue;
            Selectable* control =
                binding->control ? binding->control : binding->GetComponent<Selectable>();
            if (control && TakesPress(scene, *control)) targets.push_back(control);
        }
        // Click checks IsInteractable again, so a control that an earlier click in this list made
        // non-interactable is passed over. A scene load requested by a click waits until the end
        // of Engine::Step, so it does not pull the targets away here.
        for (Selectable* control : targets) Click(*control);
    }
}

bool Canvas::TakesPress(Scene& scene, Selectable& control) {
    if (!control.IsInteractable()) return false;
    const Rect r = control.rect().CanvasRect();
    // A rectangle at (100, 200) sized 80 by 40 is tested at (140, 220). A centre that is off the
    // canvas or clipped by a mask fails, even if another part of the control is visible.
    return HitTest(scene, {r.x + r.w / 2, r.y + r.h / 2}) == &control;
}

}  // namespace numerate::platform
