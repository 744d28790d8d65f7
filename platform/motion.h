// Reduced motion: the player's choice (kept in the preferences), or while there is none, the
// system's preference where the platform can read it (a browser's prefers-reduced-motion).
// The components that move things for show read it: the menus fade without their slides and
// scales, the background expressions stop drifting, the letters stop dancing, the punches
// and grow-ins are left out.
#pragma once

namespace numerate::platform {

class Motion {
public:
    static constexpr const char* kPref = "reduced_motion";

    static bool Reduced() { return reduced_; }      // per frame: no file or lookup
    static void SetReduced(bool reduced);           // the player's choice, kept
    static void SetSystemPreference(bool reduced);  // taken at the next Refresh
    // Reads the choice again (at each scene's start: the data folder may have moved).
    static void Refresh();

private:
    static inline bool system_ = false;
    static inline bool reduced_ = false;
};

}  // namespace numerate::platform
