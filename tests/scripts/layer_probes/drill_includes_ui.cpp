// The drill model may not see the widgets' side above it: the drill controller.
#include "ui/game_controller.h"
