// Reduced motion.
#include "platform/motion.h"

#include "platform/prefs.h"

namespace numerate::platform {

void Motion::Refresh() {
    reduced_ = Prefs::HasKey(kPref) ? Prefs::GetInt(kPref) != 0 : system_;
}

void Motion::SetReduced(bool reduced) {
    Prefs::SetInt(kPref, reduced ? 1 : 0);
    reduced_ = reduced;
}

// Only remembered: the preferences may not be readable yet (the browser's storage is mounted
// after this is known); the scene's start reads the choice.
void Motion::SetSystemPreference(bool reduced) {
    system_ = reduced;
}

}  // namespace numerate::platform
