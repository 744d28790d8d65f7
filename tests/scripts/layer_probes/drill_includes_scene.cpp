// drill/ may not see the scene above it, not even in angle brackets.
#include <scene/fluency_map.h>
