// Generic platform code may not see the engine above it.
#include "engine/label.h"
