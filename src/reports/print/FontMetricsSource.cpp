/*
 * Measures text for the layout without a window toolkit: each UTF-8 character is `advance_` em
 * wide and a line is 1.2 em, where an em is the font's point size in millimetres.
 */
#include "reports/print/FontMetricsSource.h"

#include "storage/common/TextUtil.h"

namespace srw {

namespace {
// There are 72 points and 25.4 mm to the inch, so an 8-point em is about 2.82 mm.
double EmMm(const PrintFont& font) { return font.points * 25.4 / 72.0; }
} // namespace

double FixedPitchMetrics::TextWidth(const PrintFont& font, std::string_view text) const {
    return static_cast<double>(Utf8Length(text)) * advance_ * EmMm(font);
}

double FixedPitchMetrics::LineHeight(const PrintFont& font) const { return 1.2 * EmMm(font); }

} // namespace srw
