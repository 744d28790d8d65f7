// Controls on the headless canvas: presses, toggles, sliders, scroll views, labels, drawing.
#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "engine/canvas_group.h"
#include "engine/engine.h"
#include "engine/headless_driver.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/key_binding.h"
#include "engine/label.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scroll_view.h"
#include "engine/selectable.h"
#include "engine/time.h"
#include "engine/tweens.h"
#include "platform/draw_list.h"
#include "platform/headless/headless_backend.h"

using namespace numerate::platform;

namespace {
// Runs UI controls without a window: a scene is built from a callback, input is queued on the
// headless backend, and stepping frames makes the engine take the input, lay out and record what
// it would draw. Tests keep raw pointers to the objects their callback made and compare the result
// with canvas coordinates, event logs or the draw list. Queued input has no effect until a frame
// runs, so a frame step stands between input and check. Build comes first in a test, because the
// pointers are null before it. Buttons from the helper log their names in one shared list.
class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() : engine(backend), drive(engine, backend) {}
    // Registers the callback, loads scene 0 and runs one frame, so that layout and the draw list
    // exist when a test first looks. Callbacks write through references to the test's locals,
    // which must stay alive for as long as the scene can be loaded.
    void Build(std::function<void(Scene&)> build) {
        engine.AddScene("Main", std::move(build));
        engine.LoadScene(0);
        drive.Frames(1);
    }
    // With both anchors at {0, 0}, `at` counts from the parent's origin corner; under a parent
    // stretched without margins it is a canvas position too. The listener copies the pointer
    // `name`, not the text, so pass a string that outlives the button, such as a literal.
    Button& MakeButton(Scene& s, const char* name, Vec2 at, GameObject* parent = nullptr) {
        GameObject& o = s.CreateObject(name, parent);
        o.rect().Place({0, 0}, at, {200, 100});
        o.AddComponent<Image>();
        Button& b = o.AddComponent<Button>();
        b.onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    // Must stay declared before engine and drive: their constructors take references to it, and
    // members are built in declaration order and destroyed in reverse.
    HeadlessBackend backend;
    Engine engine;
    HeadlessDriver drive;
    // Names in the order the clicks fired. Nothing clears it within a test, so later checks count
    // earlier clicks too.
    std::vector<std::string> clicks;
};
}  // namespace

TEST_F(ControlsTest, RectTransformsLayOutAgainstParentsWithAnchorsPivotAndScale) {
    GameObject *panel = nullptr, *child = nullptr;
    Build([&](Scene& s) {
        panel = &s.CreateObject("panel");
        panel->rect().Stretch(60, 200, 60, 180);  // margins
        child = &s.CreateObject("child", panel);
        // Anchored to the panel's far corner, (60 + 960, 200 + 1540) = (1020, 1740). With the
        // pivot at the child's own far corner, the offset puts that corner at (970, 1690), and
        // taking off the size gives an origin of (870, 1650).
        child->rect().Place({1, 1}, {-50, -50}, {100, 40});
        child->rect().pivot = {1, 1};
    });
    EXPECT_EQ(panel->rect().CanvasRect(), (Rect{60, 200, 960, 1540}));
    EXPECT_EQ(child->rect().CanvasRect(), (Rect{60 + 960 - 150, 200 + 1540 - 90, 100, 40}));
    panel->rect().localScale = {0.5f, 0.5f, 1};  // around the panel's centre (540, 970)
    // A parent's scale reaches its children's rectangles. The child's left edge was 870 - 540 =
    // 330 from the panel's centre; halved, that is 165, so x becomes 705, and the width goes from
    // 100 to 50.
    Rect r = child->rect().CanvasRect();
    EXPECT_FLOAT_EQ(r.w, 50);
    EXPECT_FLOAT_EQ(r.x, 540 + 0.5f * (480 - 150));
}

TEST_F(ControlsTest, ClickOnReleaseInsideTheTopmostInteractableControl) {
    Button *a = nullptr, *cover = nullptr;
    Build([&](Scene& s) {
        a = &MakeButton(s, "a", {300, 300});
        cover = &MakeButton(s, "cover", {300, 300});  // drawn later: on top
    });
    // The click is aimed at where a lies, not handed to a itself, so the cover on top takes it and
    // a hears nothing.
    drive.Click(a->gameObject());
    EXPECT_EQ(clicks, (std::vector<std::string>{"cover"}));
    // Press on one control, release elsewhere: no click.
    backend.QueuePointer({PointerPhase::Down, 0, {300, 300}, {}});
    backend.QueuePointer({PointerPhase::Up, 0, {900, 1500}, {}});
    drive.Frames(1);
    // Still the one entry from the first click; the list was not cleared in between.
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ControlsTest, PressesDoNothingOnHiddenOrNonInteractableControlsAndUnderBlockingGroups) {
    Button *b = nullptr, *inGroup = nullptr;
    CanvasGroup* group = nullptr;
    Build([&](Scene& s) {
        b = &MakeButton(s, "b", {300, 300});
        GameObject& panel = s.CreateObject("panel");
        panel.rect().Stretch();
        group = &panel.AddComponent<CanvasGroup>();
        inGroup = &MakeButton(s, "inGroup", {700, 700}, &panel);
    });
    b->interactable = false;
    drive.Click(b->gameObject());
    group->interactable = false;
    drive.Click(inGroup->gameObject());
    // The direct way in, without a pointer, obeys the group as well, and its result tells the
    // caller that the press was refused.
    EXPECT_FALSE(Canvas::Click(*inGroup));
    EXPECT_TRUE(clicks.empty());
    group->interactable = true;
    drive.Click(inGroup->gameObject());
    inGroup->gameObject().SetActive(false);
    drive.Click(inGroup->gameObject());
    // Two clicks but one entry: the first came while the group was interactable again, the second
    // after the button was made inactive.
    EXPECT_EQ(clicks, (std::vector<std::string>{"inGroup"}));
    // A group that lets presses through: the button below takes them.
    b->interactable = true;
    inGroup->gameObject().SetActive(true);
    // Puts the button exactly over b. Its panel was made after b, so it would take the press if
    // the group still blocked.
    inGroup->rect().anchoredPosition = {300, 300};
    // The group stays interactable here, which shows that the two flags work separately: this one
    // decides whether a press stops at the group's controls or passes through to what lies below.
    group->blocksRaycasts = false;
    drive.Click(b->gameObject());
    EXPECT_EQ(clicks.back(), "b");
}

TEST_F(ControlsTest, KeyBindingsGoThroughThePressPath) {
    Button* b = nullptr;
    Build([&](Scene& s) {
        b = &MakeButton(s, "b", {300, 300});
        b->gameObject().AddComponent<KeyBinding>().key = Key::Digit1;
    });
    drive.Key(Key::Digit1);
    b->interactable = false;
    drive.Key(Key::Digit1);
    b->interactable = true;
    b->gameObject().SetActive(false);
    drive.Key(Key::Digit1);
    // Three key strokes, one click: a key is refused by a disabled or inactive button just as a
    // pointer is.
    EXPECT_EQ(clicks, (std::vector<std::string>{"b"}));
}

TEST_F(ControlsTest, TogglesAndGroups) {
    Toggle *t1 = nullptr, *t2 = nullptr;
    std::vector<std::string> changes;
    Build([&](Scene& s) {
        ToggleGroup& g = s.CreateObject("group").AddComponent<ToggleGroup>();
        for (int i = 0; i < 2; ++i) {
            GameObject& o = s.CreateObject("t" + std::to_string(i));
            // Centres 300 apart and 200 wide, so the two toggles don't overlap and a click can hit
            // just one.
            o.rect().Place({0, 0}, {200.0f + 300 * i, 300}, {200, 100});
            o.AddComponent<Image>();
            Toggle& t = o.AddComponent<Toggle>();
            t.group = &g;
            // The index is captured by value, since the loop variable is gone when the listener
            // runs.
            t.onValueChanged.AddListener([&changes, i](bool on) {
                changes.push_back(std::to_string(i) + (on ? "+" : "-"));
            });
            (i == 0 ? t1 : t2) = &t;
        }
    });
    // Setting a toggle from code notifies like a click, giving "0+". Clicking the second then
    // switches the first off before its own change is announced: "0-", then "1+".
    t1->SetIsOn(true);
    drive.Click(t2->gameObject());
    drive.Click(t2->gameObject());  // the one that is on stays on
    EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "1+"}));
    EXPECT_FALSE(t1->isOn());
    EXPECT_TRUE(t2->isOn());
}

TEST_F(ControlsTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
    Slider* slider = nullptr;
    std::vector<float> values;
    Build([&](Scene& s) {
        slider = &s.CreateObject("slider").AddComponent<Slider>();
        slider->minValue = 1;
        slider->maxValue = 11;
        slider->wholeNumbers = true;
        // Starting at the top makes the first SetValue below a real change.
        slider->SetValueWithoutNotify(11);
        slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    });
    // 10.4 rounds to 10 and notifies; 10.0 is then no change and stays silent; -5 is clamped to 1
    // and 99 to 11.
    slider->SetValue(10.4f);
    slider->SetValue(10.0f);
    slider->SetValue(-5);
    slider->SetValue(99);
    EXPECT_EQ(values, (std::vector<float>{10, 1, 11}));
}

TEST_F(ControlsTest, ScrollViewMovesWithinBoundsAndSpringsBack) {
    ScrollView* view = nullptr;
    RectTransform* content = nullptr;
    Build([&](Scene& s) {
        GameObject& v = s.CreateObject("view");
        v.rect().Place({0.5f, 0.5f}, {0, 0}, {800, 1000});
        v.AddComponent<Image>();
        v.AddComponent<RectMask>();
        view = &v.AddComponent<ScrollView>();
        GameObject& c = s.CreateObject("content", &v);
        // Both anchors on the view's top edge with the pivot there too: the content is as wide as
        // the view, hangs down from its top, and its anchored y is the scroll offset, 0 at the
        // start.
        c.rect().anchorMin = {0, 1};
        c.rect().anchorMax = {1, 1};
        c.rect().pivot = {0.5f, 1};
        c.rect().sizeDelta = {0, 3000};
        content = &c.rect();
        view->content = content;
    });
    // Content height less view height: 3000 - 1000.
    EXPECT_FLOAT_EQ(view->MaxOffset(), 2000);
    content->anchoredPosition = {0, -1500};  // above the start: slides back to it
    drive.Seconds(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
    // Three notches at 120 units each move the content from 0 to 360; a negative wheel value
    // scrolls towards the end.
    backend.QueuePointer({PointerPhase::Wheel, 0, {540, 960}, {0, -3}});
    drive.Frames(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 360);
    backend.QueuePointer({PointerPhase::Down, 0, {540, 960}, {}});
    // The content follows the pointer one to one: 1160 - 960 = 200, added to 360, gives 560. That
    // lies within 0 to 2000, so nothing springs back.
    backend.QueuePointer({PointerPhase::Move, 0, {540, 1160}, {}});
    backend.QueuePointer({PointerPhase::Up, 0, {540, 1160}, {}});
    drive.Frames(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 560);
}

TEST_F(ControlsTest, LabelKeepsRewrittenVerticesUntilItsTextChangesAndAnnouncesEachLayoutOnce) {
    TextLabel* label = nullptr;
    int announced = 0;
    // The event is shared by the labels instead of belonging to one, hence the comparison with
    // this test's label.
    auto token = TextLabel::TextChanged().AddListener([&](TextLabel* l) {
        if (l == label) ++announced;
    });
    Build([&](Scene& s) {
        GameObject& o = s.CreateObject("label");
        o.rect().Place({0.5f, 0.5f}, {0, 0}, {600, 200});
        label = &o.AddComponent<TextLabel>();
        label->SetText("12+7 = ");
    });
    EXPECT_EQ(announced, 1);
    TextInfo& info = label->mutableTextInfo();
    ASSERT_GT(info.meshInfo[0].vertices.size(), 0u);
    // Edits the laid-out mesh directly, as a text animation would. Frames without a text change
    // must not lay out again, or the shift would be lost.
    info.meshInfo[0].vertices[0].y += 5;
    const float moved = info.meshInfo[0].vertices[0].y;
    drive.Frames(3);
    EXPECT_FLOAT_EQ(label->textInfo().meshInfo[0].vertices[0].y, moved);
    EXPECT_EQ(announced, 1);
    // Different text forces a new layout, which replaces the vertices and drops the shift.
    label->SetText("12+7 = 19");
    drive.Frames(2);
    EXPECT_EQ(announced, 2);
    EXPECT_NE(label->textInfo().meshInfo[0].vertices[0].y, moved);
    label->SetText("12+7 = 19");  // the same text: no new layout
    drive.Frames(1);
    EXPECT_EQ(announced, 2);
    // The listener refers to locals of this test and must not stay registered beyond them.
    TextLabel::TextChanged().RemoveListener(token);
}

TEST_F(ControlsTest, DrawListFollowsTreeOrderWithGroupAlphaAndClips) {
    CanvasGroup* group = nullptr;
    Build([&](Scene& s) {
        GameObject& back = s.CreateObject("back");
        back.rect().Stretch();
        back.AddComponent<Image>().color = Color::Rgb8(0x14, 0x1A, 0x2E);
        GameObject& panel = s.CreateObject("panel");
        panel.rect().Stretch();
        group = &panel.AddComponent<CanvasGroup>();
        group->alpha = 0.5f;
        panel.AddComponent<RectMask>();
        GameObject& text = s.CreateObject("text", &panel);
        text.AddComponent<TextLabel>().SetText("7");
        GameObject& hidden = s.CreateObject("hidden", &panel);
        hidden.AddComponent<Image>();
        hidden.SetActive(false);
    });
    const DrawList& list = engine.lastDrawList();
    // The panel has no image, so it adds just its clip pair around the text; the inactive object
    // adds nothing.
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_EQ(list.items[0].kind, DrawItem::Kind::Rect);
    EXPECT_EQ(list.items[1].kind, DrawItem::Kind::PushClip);
    EXPECT_EQ(list.items[2].kind, DrawItem::Kind::Text);
    EXPECT_FLOAT_EQ(list.items[2].alpha, 0.5f);
    EXPECT_EQ(list.items[3].kind, DrawItem::Kind::PopClip);
    group->alpha = 0;
    drive.Frames(1);
    // The text goes but the push and pop of the clip stay, so the pair remains balanced.
    EXPECT_EQ(engine.lastDrawList().items.size(), 3u);  // nothing drawn inside a transparent group
}

// The tree is drawn from its roots in the order they were made, each with its children after
// it, whenever a child or a root was made (also after the scene loaded).
TEST_F(ControlsTest, DrawListWalksTheRootsInTheOrderTheyWereMade) {
    Scene* scene = nullptr;
    GameObject* first = nullptr;
    auto image = [](GameObject& o) { o.AddComponent<Image>(); };
    Build([&](Scene& s) {
        scene = &s;
        first = &s.CreateObject("a");
        image(*first);
        image(s.CreateObject("b"));
        image(s.CreateObject("a1", first));
    });
    // Created after loading, so the walk can't rely on an order fixed when the scene was built.
    image(scene->CreateObject("c"));
    image(scene->CreateObject("a2", first));
    drive.Frames(1);
    std::vector<std::string> order;
    for (const DrawItem& item : engine.lastDrawList().items) order.push_back(item.object->name());
    // Made in the order a, b, a1, c, a2. The child a2 still comes before b, because a's children
    // are finished before the next root.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "a1", "a2", "b", "c"}));
}

TEST_F(ControlsTest, TweenOfADestroyedTargetIsDroppedWithTheScene) {
    Image* img = nullptr;
    bool completed = false;
    Build([&](Scene& s) { img = &s.CreateObject("img").AddComponent<Image>(); });
    Tweens::Colour(*img, Color(1, 0, 0), 0.3f).OnComplete([&] { completed = true; });
    drive.Frames(5);
    engine.LoadScene(0);  // destroys the image mid-tween
    drive.Frames(30);
    // Dropping a tween is not completing it: the callback must not run for a target that no longer
    // exists.
    EXPECT_FALSE(completed);
}

// What a control's handler reads as the time of the press: the key's or the pointer event's
// own time, not the frame's; the frame's start where the backend gave no time. And when each
// recent frame reached the display.
TEST_F(ControlsTest, AHandlerSeesItsEventsOwnTimeAndFramesTheirPresentation) {
    Button* button = nullptr;
    Build([&](Scene& s) {
        button = &MakeButton(s, "b", {540, 960});
        button->gameObject().AddComponent<KeyBinding>().key = Key::Enter;
    });
    std::vector<double> seen;
    button->onClick.AddListener([&] { seen.push_back(Input::ActionTime()); });
    const Rect r = button->rect().CanvasRect();
    const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    const double start = backend.Now();
    struct Case {
        const char* what;
        double at;  // below 0: no time of its own
        bool key;
    } cases[] = {
        {"a key with its time", start + 0.0031, true},
        {"a click with its time", start + 0.0072, false},
        {"a key without a time", -1, true},
        {"a click without a time", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        // A quarter of a second keeps the event's time and the frame's start far apart, so
        // mistaking one for the other fails the check.
        backend.NextFrameDelta(0.25f);  // the frame begins long after the event
        if (c.key) {
            backend.QueueKeyAt(Key::Enter, c.at);
        } else {
            // The press is 0.05 s older than the release. A click fires on release, so the handler
            // must see the release's time. In the case without a time both values are below 0.
            backend.QueuePointer({PointerPhase::Down, 0, centre, {}, c.at - 0.05});
            backend.QueuePointer({PointerPhase::Up, 0, centre, {}, c.at});
        }
        drive.Frames(1);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_DOUBLE_EQ(seen[0], c.at >= 0 ? c.at : backend.Now());
    }
    // Outside a handler: the frame's last key.
    const double last = backend.Now() + 0.4;
    backend.QueueKeyAt(Key::A, backend.Now() + 0.3);
    backend.QueueKeyAt(Key::B, last);
    drive.Frames(1);
    // Neither key is bound to the button, so no handler runs, and B's later time replaces A's.
    EXPECT_DOUBLE_EQ(Input::ActionTime(), last);

    backend.presentDelay = 0.004;
    drive.Frames(1);
    const uint64_t frame = Time::frameCount();
    EXPECT_DOUBLE_EQ(Time::PresentedAt(frame), backend.Now() + 0.004);
    // A negative result means that no presentation time is known, for a frame still to come as for
    // one already forgotten.
    EXPECT_LT(Time::PresentedAt(frame + 1), 0) << "not drawn yet";
    const double slow = backend.Now() + 0.5;
    // Overrides the delay set above for the coming frame: its time is 0.5 s ahead, not 0.004.
    backend.NextPresentedAt(slow);
    drive.Frames(1);
    EXPECT_DOUBLE_EQ(Time::PresentedAt(frame + 1), slow);
    // The newest frame is now kPresentedKept + 1 after `frame`, which has therefore left the
    // history.
    drive.Frames(static_cast<int>(Engine::kPresentedKept));
    EXPECT_LT(Time::PresentedAt(frame), 0) << "too long ago to be kept";
}
