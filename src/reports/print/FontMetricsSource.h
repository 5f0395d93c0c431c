#pragma once
// How wide a text is in a given font, for the graphic layout.
//
// The layout runs in the core, the fonts live in the window toolkit; this seam
// lets the job measure without knowing Qt. Sizes are millimetres on the sheet.
// The windows pass a Qt implementation (QtFontMetricsSource); tests and the
// command line use FixedPitchMetrics, which makes widths predictable.

#include <string_view>

#include "reports/print/PageModel.h"

namespace srw {

class FontMetricsSource {
public:
    virtual ~FontMetricsSource() = default;
    // Width of `text` (UTF-8) drawn in `font`, in millimetres.
    virtual double TextWidth(const PrintFont& font, std::string_view text) const = 0;
    // Height of one line of `font`, in millimetres.
    virtual double LineHeight(const PrintFont& font) const = 0;
};

// Every character is `advance` em wide (0.6 by default, a typical
// fixed-pitch font); a line is 1.2 em.
class FixedPitchMetrics final : public FontMetricsSource {
public:
    explicit FixedPitchMetrics(double advance = 0.6) : advance_(advance) {}
    double TextWidth(const PrintFont& font, std::string_view text) const override;
    double LineHeight(const PrintFont& font) const override;

private:
    double advance_;
};

} // namespace srw
