// Keyboard focus of the canvas: Tab and the arrow keys move a visible ring between the
// controls that a press would reach (in reading order: rows from the top, each from the
// left), Enter and Space press the one in the ring. What takes presses decides what takes
// the focus, so an open dialog, whose dim layer covers everything else, keeps it inside.
//
//   key                  ring hidden               ring shown
//   Tab, Down, Right     shows it on the first     next control (the last wraps to the first)
//   BackTab, Up, Left    shows it on the last      previous control (wraps)
//   Left, Right          (on a slider)             steps the slider's value instead
//   Enter, Space         left to key bindings      presses the control in the ring
//   a pointer press      -                         hides it
//   Up, Down             scroll a list that asks   (move the ring)
//   PageUp, PageDown     scroll a list that asks   scroll a list that asks
//
// While the ring is shown, a dialog that opens takes it onto its safe answer (a control with
// `focusOnOpen`), and when that dialog closes the ring goes back to the control it came from,
// if that can still be reached. The first key on a dialog opened without the ring starts on
// its safe answer too. When the ring's control goes out of reach with its view, the ring
// goes back to the last control it left that can be reached again (the button that opened
// the view, once the view closes).
//
// The controls under an object with a FocusGrid are one stop of the order: the ring enters
// the grid on the cell it last had there (the first cell at first), the arrow keys move it
// by row and column inside, and past the grid's edge they go on to the stops around it.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/input.h"
#include "platform/math.h"

namespace numerate::platform {

class Canvas;
class Scene;
class Selectable;
struct DrawList;

// Marks its object's controls (its descendants), laid out in rows of `columns` in reading
// order, as one stop of the keyboard order moved through by the arrow keys.
class FocusGrid : public Component {
public:
    int columns = 1;
    Selectable* current = nullptr;  // the cell the ring had last, where it enters again
};

class FocusNavigator {
public:
    Color ringColor =
        Color::Rgb8(0xFF, 0xFF, 0xFF);  // white: it stands out beside accent faces too
    float ringWidth = 6;                // canvas units
    float ringGap = 8;                  // between the control's edge and the ring

    // Handles this frame's navigation keys; the keys it used are added to `consumed`.
    void Process(Canvas& canvas, Scene& scene, const InputState& input, std::vector<Key>& consumed);
    // Appends the ring around the focused control, while it is shown and the control reachable.
    void AppendRing(Canvas& canvas, Scene& scene, DrawList& out);

    Selectable* focused() const { return focused_; }
    bool ringShown() const { return shown_ && focused_; }
    // The controls that can take the focus now, in reading order.
    std::vector<Selectable*> Order(Canvas& canvas, Scene& scene) const;
    void Forget() {
        focused_ = nullptr;
        shown_ = false;
        safeInReach_.clear();
        cameFrom_.clear();
        safeControls_.clear();
        safeScanned_ = 0;
        leftFrom_.clear();
    }

private:
    // Every reachable control in reading order, the cells of grids included.
    std::vector<Selectable*> FullOrder(Canvas& canvas, Scene& scene) const;
    void Move(Canvas& canvas, Scene& scene, int step);
    // An arrow key on a grid's cell: true when the ring moved inside the grid.
    bool MoveInGrid(Canvas& canvas, Scene& scene, int dx, int dy);
    void Focus(Selectable* control);  // remembers the control left and a grid's cell
    bool Live(Scene& scene, Selectable* control) const;  // still one of the scene's
    // Follows dialogs opening and closing while the ring is shown.
    void Settle(Canvas& canvas, Scene& scene);
    std::vector<Selectable*> SafeInReach(Canvas& canvas, Scene& scene);

    Selectable* focused_ = nullptr;
    bool shown_ = false;
    const Scene* scene_ = nullptr;           // the focus belongs to this scene
    std::vector<Selectable*> safeInReach_;   // the safe answers in reach at the last settle
    std::vector<Selectable*> cameFrom_;      // where the ring was before each dialog took it
    std::vector<Selectable*> safeControls_;  // every control of the scene with `focusOnOpen`
    size_t safeScanned_ = 0;                 // the scene's component count when they were found
    std::vector<Selectable*> leftFrom_;      // controls the ring left, the latest last
};

}  // namespace numerate::platform
