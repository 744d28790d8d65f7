// The order of component steps, activation of inactive objects, and scene reloads.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/scene.h"
#include "platform/headless/headless_backend.h"

using namespace numerate::platform;

namespace {
// Records component steps as "id.step" strings and compares the whole list, so a missing, extra or
// misplaced step fails a test. Probe and Quiet append through this pointer, which the fixture aims
// at its own vector while a test runs. A test registers a build function, loads the scene and
// steps the engine, clearing the list in between so that each expectation covers only what
// happened since. The last two tests also check scene lookup and the frame clock.
std::vector<std::string>* g_trace = nullptr;

class Probe : public Component {
public:
    explicit Probe(std::string id) : id_(std::move(id)) {}
    // Hooks let a test act from inside a step. Each runs after the step's own note, so whatever
    // the hook causes lands later in the trace.
    std::function<void(Probe&)> onCreate, onUpdate;

protected:
    void OnCreate() override {
        Note("create");
        if (onCreate) onCreate(*this);
    }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override {
        Note("update");
        if (onUpdate) onUpdate(*this);
    }
    void OnLateUpdate() override { Note("late"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* step) {
        // The pointer is null outside a test body's lifetime, and steps run then leave no note.
        if (g_trace) g_trace->push_back(id_ + "." + step);
    }
    std::string id_;
};

// A component with no per-frame step of its own.
class Quiet : public Component {
public:
    explicit Quiet(std::string id) : id_(std::move(id)) {}

protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnStart() override { Note("start"); }

private:
    void Note(const char* step) {
        if (g_trace) g_trace->push_back(id_ + "." + step);
    }
    std::string id_;
};

class LifecycleTest : public ::testing::Test {
protected:
    LifecycleTest() : engine(backend) { g_trace = &trace; }
    // Members die in reverse order, the vector before the engine. Clearing the pointer first keeps
    // any step run during the engine's teardown from writing into a destroyed vector.
    ~LifecycleTest() override { g_trace = nullptr; }
    // Must be declared before the engine, whose constructor takes it.
    HeadlessBackend backend;
    Engine engine;
    std::vector<std::string> trace;
};
}  // namespace

// Create and enable run in pairs, component by component, inside LoadScene. Start waits for the
// first Step, which then makes three full passes: starts, updates, late updates.
TEST_F(LifecycleTest, CreationAndEnableOfAllComponentsComeBeforeAnyStartThenUpdatesInSceneOrder) {
    engine.AddScene("Main", [](Scene& s) {
        s.CreateObject("a").AddComponent<Probe>("a");
        GameObject& b = s.CreateObject("b");
        b.AddComponent<Probe>("b1");
        b.AddComponent<Probe>("b2");
    });
    engine.LoadScene(0);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.create", "a.enable", "b1.create", "b1.enable",
                                               "b2.create", "b2.enable"}));
    trace.clear();
    engine.Step();
    EXPECT_EQ(trace,
              (std::vector<std::string>{"a.start", "b1.start", "b2.start", "a.update", "b1.update",
                                        "b2.update", "a.late", "b1.late", "b2.late"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsItsStepsWhenFirstActivated) {
    GameObject* panel = nullptr;
    engine.AddScene("Main", [&](Scene& s) {
        panel = &s.CreateObject("panel");
        panel->AddComponent<Probe>("p");
        // The component is added while the object is still active, yet no create is traced:
        // creation steps wait until the build function has returned and then look at the active
        // flag.
        panel->SetActive(false);
    });
    engine.LoadScene(0);
    engine.Step();
    EXPECT_TRUE(trace.empty());
    panel->SetActive(true);
    // Create and enable run inside SetActive itself; start is left to the next Step.
    EXPECT_EQ(trace, (std::vector<std::string>{"p.create", "p.enable"}));
    trace.clear();
    engine.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"p.start", "p.update", "p.late"}));
}

TEST_F(LifecycleTest, ObjectHiddenByAnEarlierCreationStepStartsWhenShownAgain) {
    GameObject* panel = nullptr;
    engine.AddScene("Main", [&](Scene& s) {
        Probe& menu = s.CreateObject("menu").AddComponent<Probe>("menu");
        panel = &s.CreateObject("panel");
        panel->AddComponent<Probe>("p");
        // The hook runs after the whole build function, when the panel exists. The menu was added
        // first, so its creation step hides the panel before the panel's own turn.
        menu.onCreate = [&](Probe&) { panel->SetActive(false); };
    });
    engine.LoadScene(0);
    // The panel's component has no create and no enable here: its object was already inactive when
    // its turn came.
    EXPECT_EQ(trace, (std::vector<std::string>{"menu.create", "menu.enable"}));
    engine.Step();
    trace.clear();
    panel->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"p.create", "p.enable"}));
    trace.clear();
    engine.Step();
    // The late starter's start comes before the menu's update, because pending starts run ahead of
    // the updates even when the component stands later in the scene.
    EXPECT_EQ(trace, (std::vector<std::string>{"p.start", "menu.update", "p.update", "menu.late",
                                               "p.late"}));
}

TEST_F(LifecycleTest, DisableStopsPerFrameCallsAndEnableResumesThem) {
    Probe* probe = nullptr;
    engine.AddScene("Main",
                    [&](Scene& s) { probe = &s.CreateObject("a").AddComponent<Probe>("a"); });
    engine.LoadScene(0);
    engine.Step();
    trace.clear();
    probe->SetEnabled(false);
    engine.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"a.disable"}));
    trace.clear();
    // The component is already disabled, so hiding its object adds no second disable.
    probe->gameObject().SetActive(false);
    probe->SetEnabled(true);  // object still inactive: nothing runs
    engine.Step();
    EXPECT_TRUE(trace.empty());
    probe->gameObject().SetActive(true);
    engine.Step();
    // No second start: it ran in the first Step and is not repeated on re-enabling.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.enable", "a.update", "a.late"}));
}

// What a step changes during the frame's updates takes effect where a walk over every
// component in scene order reaches it: a component enabled behind the walk waits for the next
// frame, one enabled or added ahead of it starts and updates in this one, one disabled ahead
// of it is skipped. A component without steps that was set aside still starts once enabled.
TEST_F(LifecycleTest, ChangesDuringTheUpdatesTakeEffectWhereTheWalkReachesThem) {
    Probe *early = nullptr, *driver = nullptr, *late = nullptr;
    GameObject* quietObject = nullptr;
    Quiet* shy = nullptr;
    engine.AddScene("Main", [&](Scene& s) {
        early = &s.CreateObject("e").AddComponent<Probe>("e");
        // Disabled component on an active object: its create step still runs at load, which is why
        // the later trace shows "e.enable" with no "e.create". The quiet object is inactive as a
        // whole, so "q.create" comes only with its activation.
        early->SetEnabled(false);
        driver = &s.CreateObject("d").AddComponent<Probe>("d");
        late = &s.CreateObject("l").AddComponent<Probe>("l");
        quietObject = &s.CreateObject("quiet");
        quietObject->AddComponent<Quiet>("q");
        quietObject->SetActive(false);
        shy = &s.CreateObject("s").AddComponent<Quiet>("s");
        shy->SetEnabled(false);
    });
    engine.LoadScene(0);
    engine.Step();
    engine.Step();  // the components without steps are known as such by now
    trace.clear();
    bool changed = false;
    driver->onUpdate = [&](Probe& d) {
        // The exchange returns the old value, so the changes are made in the first update only and
        // later frames pass straight through.
        if (std::exchange(changed, true)) return;
        early->SetEnabled(true);
        late->SetEnabled(false);
        d.gameObject().AddComponent<Probe>("n");
        quietObject->SetActive(true);
    };
    engine.Step();
    // Enable, disable and create notes appear at once, inside the driver's update. The walk then
    // goes on: "l" is skipped, "q" and "n" start, and "n" updates. "n" sits on the driver's object
    // but comes after "q", since the order is that in which components were added. "e" lies behind
    // the walk and gets neither start nor late update in this frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"d.update", "e.enable", "l.disable", "n.create",
                                               "n.enable", "q.create", "q.enable", "q.start",
                                               "n.start", "n.update", "d.late", "n.late"}));
    trace.clear();
    shy->SetEnabled(true);
    engine.Step();
    // "e", passed over in the last frame, now starts along with "s", and both starts precede the
    // updates. "s" adds nothing more, having no per-frame step.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"s.enable", "e.start", "s.start", "e.update", "d.update",
                                        "n.update", "e.late", "d.late", "n.late"}));
    trace.clear();
    quietObject->SetActive(false);
    quietObject->SetActive(true);
    late->SetEnabled(true);
    engine.Step();
    // Neither "q" nor "l" starts again, as both had started earlier. "l" returns to its old place,
    // ahead of "n".
    EXPECT_EQ(trace, (std::vector<std::string>{"q.disable", "q.enable", "l.enable", "e.update",
                                               "d.update", "l.update", "n.update", "e.late",
                                               "d.late", "l.late", "n.late"}));
}

// An object is active only if its own flag and its parent's allow it. The hidden child keeps its
// own flag off, so "h" appears in neither trace.
TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivationRespectsTheirOwnFlags) {
    GameObject *parent = nullptr, *hidden = nullptr;
    engine.AddScene("Main", [&](Scene& s) {
        parent = &s.CreateObject("parent");
        s.CreateObject("child", parent).AddComponent<Probe>("c");
        hidden = &s.CreateObject("hidden", parent);
        hidden->AddComponent<Probe>("h");
        hidden->SetActive(false);
    });
    engine.LoadScene(0);
    trace.clear();
    parent->SetActive(false);
    // The hidden child was never enabled, so there is nothing to disable.
    EXPECT_EQ(trace, (std::vector<std::string>{"c.disable"}));
    trace.clear();
    parent->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"c.enable"}));
}

TEST_F(LifecycleTest, ReloadDestroysEverythingAndBuildsTheSceneAgain) {
    int builds = 0;
    engine.AddScene("Main", [&](Scene& s) {
        ++builds;
        s.CreateObject("a").AddComponent<Probe>("a");
    });
    engine.AddScene("Other", [&](Scene& s) { s.CreateObject("o").AddComponent<Probe>("o"); });
    engine.LoadScene(0);
    engine.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Main");
    trace.clear();
    // Asked during a frame, the reload happens at its end.
    engine.scene()->Find("a")->GetComponent<Probe>()->onUpdate = [](Probe&) {
        // The hook is set on this one Probe. The rebuilt scene holds a new Probe without it, so
        // the reload is asked for once and not on every frame.
        SceneManager::LoadScene("Main");
    };
    engine.Step();
    // The frame finishes its late updates before the old scene is disabled and destroyed; the new
    // one is then created, with its start left for the next Step.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.update", "a.late", "a.disable", "a.destroy",
                                               "a.create", "a.enable"}));
    EXPECT_EQ(builds, 2);
    // Indices follow the order of the AddScene calls, so 1 is "Other". Asked between frames, the
    // change shows without another Step.
    EXPECT_TRUE(SceneManager::LoadScene(1));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Other");
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    // An unknown index or name is reported by the return value.
    EXPECT_FALSE(SceneManager::LoadScene(7));
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
}

TEST_F(LifecycleTest, FrameClockSumsClampedDeltas) {
    engine.AddScene("Main", [](Scene&) {});
    engine.LoadScene(0);
    engine.Step();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60.0f);
    backend.NextFrameDelta(2.0f);  // a stall
    engine.Step();
    // The 2 s stall counts as 1/3 s of game time. After both frames game time is 1/60 + 1/3 = 0.35
    // s, while real time is about 2.017 s.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_NEAR(Time::timeAsDouble(), 1.0 / 60.0 + 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0 / 60.0 + 2.0, 1e-6);  // real time is not clamped
    EXPECT_EQ(Time::frameCount(), 2u);
}
