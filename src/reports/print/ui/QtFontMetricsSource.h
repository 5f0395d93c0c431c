#pragma once
// Font measurement for the graphic layout, through Qt's font metrics at a
// printer-like resolution. Needs a QGuiApplication.

#include <QImage>

#include "reports/print/FontMetricsSource.h"

class QFont;

namespace srw::ui {

class QtFontMetricsSource final : public FontMetricsSource {
public:
    QtFontMetricsSource();
    double TextWidth(const PrintFont& font, std::string_view text) const override;
    double LineHeight(const PrintFont& font) const override;

private:
    QImage device_;  // measuring surface at 1200 dpi
};

// The QFont of a print font for drawing on `device` at `pxPerMm` device
// pixels per millimetre of the sheet.
QFont ToQFont(const PrintFont& font, double pxPerMm, double deviceDpiY);

} // namespace srw::ui
