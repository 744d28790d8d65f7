// The process-wide font metrics instance and the default underline placement.
#include "platform/font.h"

namespace numerate::platform {
namespace {
FontMetrics* currentMetrics = nullptr;
}  // namespace

float FontMetrics::UnderlineOffset(const FontAsset&, float size) const {
    return -0.1f * size;
}
float FontMetrics::UnderlineThickness(const FontAsset&, float size) const {
    return 0.05f * size;
}

FontMetrics* FontMetrics::Current() {
    return currentMetrics;
}

FontMetrics* FontMetrics::SetCurrent(FontMetrics* metrics) {
    FontMetrics* previous = currentMetrics;
    currentMetrics = metrics;
    return previous;
}

}  // namespace numerate::platform
