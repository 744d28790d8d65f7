// The engine may not see core/, a layer above it.
#include "core/palette.h"
