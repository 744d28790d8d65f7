// A backend may not see the engine: it implements the platform's interfaces only.
#include "engine/label.h"
