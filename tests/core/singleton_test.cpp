// The shared-instance base: claiming, the warning for a second instance, lookup, reset.
#include "core/singleton.h"

#include <gtest/gtest.h>

#include "core/view.h"
#include "engine/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"

using namespace numerate;
using namespace numerate::platform;

namespace {
// Two distinct types, since the shared instance is kept per type: Store is claimed below while
// Other is never added to a scene and must stay absent.
class Store : public core::Singleton<Store> {};
class Other : public core::Singleton<Other> {};
}  // namespace

TEST(Singleton, FirstClaimsSecondWarnsAndReloadStartsClean) {
    HeadlessBackend backend;
    Engine engine(backend);
    Store *first = nullptr, *second = nullptr;
    // The builder runs again on each load and reassigns both pointers, so after a reload they
    // refer to the new scene's components.
    engine.AddScene("Main", [&](Scene& s) {
        first = &s.CreateObject("a").AddComponent<Store>();
        second = &s.CreateObject("b").AddComponent<Store>();
    });
    // Capturing has to start before the load, because the warning is logged while the scene comes
    // up.
    LogCapture log;
    engine.LoadScene(0);
    EXPECT_EQ(Store::Instance(), first);
    EXPECT_EQ(log.lines(),
              (std::vector<LogLine>{{LogLevel::Warning,
                                     "[SingletonComponent] Instance already set for type Store"}}));
    EXPECT_FALSE(Other::Exists());
    engine.LoadScene(0);                  // a fresh scene: the new first component claims again
    EXPECT_EQ(Store::Instance(), first);  // (the new object, built at the same spot)
    // The capture spans both loads, with one warning from each.
    EXPECT_EQ(log.Count("[SingletonComponent] Instance already set for type Store"), 2u);
}

TEST(Singleton, InstanceIsFoundInTheSceneBeforeAnyClaim) {
    HeadlessBackend backend;
    Engine engine(backend);
    Store* store = nullptr;
    engine.AddScene("Main", [&](Scene& s) {
        GameObject& o = s.CreateObject("hidden");
        store = &o.AddComponent<Store>();
        o.SetActive(false);  // never created, still found
    });
    engine.LoadScene(0);
    EXPECT_EQ(Store::Instance(), store);
}

TEST(View, NamesParseExactly) {
    core::View v = core::View::MenuMain;
    // The accepted text is spelled differently from the enumerator, and the match is exact: the
    // usual spelling and a lower-case name are both refused. Starting from MenuMain shows that a
    // successful parse writes the value.
    EXPECT_TRUE(TryParseEnum("Statisctics", v));
    EXPECT_EQ(v, core::View::Statistics);
    EXPECT_FALSE(TryParseEnum("Statistics", v));
    EXPECT_FALSE(TryParseEnum("game", v));
    EXPECT_EQ(EnumName(core::View::Results), "Results");
}
