// Generic platform code may not see a backend: the SDL one is a library of its own.
#include "platform/sdl/sdl_backend.h"
