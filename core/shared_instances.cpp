// Shared types of the game layer that need a translation unit.
#include "core/glyphs.h"
#include "core/language_code.h"
#include "core/operation_id.h"
#include "core/singleton.h"
#include "core/view.h"
