// A component base that keeps one shared instance per component type. Reading Instance()
// when none is cached searches the scene for a component of the type. During its creation
// step a component claims the instance unless another one holds it, which it reports.
// The cached instance is forgotten when its scene is destroyed.
#pragma once

#include <string>

#include "core/type_name.h"
#include "engine/component.h"
#include "engine/scene.h"
#include "platform/log.h"

namespace numerate::core {

template <class T>
class Singleton : public platform::Component {
public:
    static T* Instance() {
        if (!instance_) {
            if (platform::Scene* scene = platform::Scene::Current())
                Cache(scene->FindComponent<T>(), *scene);
        }
        return instance_;
    }
    static bool Exists() { return Instance() != nullptr; }

protected:
    // The creation step claims the instance, then runs the component's own creation work.
    void OnCreate() final {
        Claim();
        OnCreated();
    }
    virtual void OnCreated() {}

private:
    void Claim() {
        T* self = static_cast<T*>(this);
        if (!instance_ || instance_ == self) {
            Cache(self, scene());
        } else {
            platform::Log::Warning("[SingletonComponent] Instance already set for type " +
                                   ShortTypeName<T>());
        }
    }
    static void Cache(T* found, platform::Scene& scene) {
        if (!found) return;
        instance_ = found;
        scene.OnDestroyed([] { instance_ = nullptr; });
    }
    static inline T* instance_ = nullptr;
};

}  // namespace numerate::core
