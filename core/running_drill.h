// The running drill as the layers below the drill see it: the menus end or stop it on a back
// step, the tester tools end it. The drill controller implements it and registers itself
// while its scene lives, so those layers reach it without including the drill.
#pragma once

namespace numerate::core {

class RunningDrill {
public:
    // The drill controller of the scene, or null before it starts and after its scene goes.
    static RunningDrill* Current();
    static void SetCurrent(RunningDrill* drill);

    virtual bool IsTimedGame() const = 0;  // false: a learn drill
    virtual bool IsPlaying() const = 0;
    virtual void GameOver() = 0;  // ends the drill into its statistics or results
    virtual void QuitGame() = 0;  // stops a timed game without counting it

protected:
    ~RunningDrill() = default;
};

}  // namespace numerate::core
