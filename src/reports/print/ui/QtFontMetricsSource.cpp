#include "reports/print/ui/QtFontMetricsSource.h"

#include <QFont>
#include <QFontMetricsF>

namespace srw::ui {

namespace {
constexpr double kDpi = 1200.0;
constexpr double kMmPerInch = 25.4;
} // namespace

QFont ToQFont(const PrintFont& font, double pxPerMm, double deviceDpiY) {
    QFont f(QString::fromStdString(font.name));
    // Qt turns points into pixels with the device's own resolution; the
    // size is chosen so that the text is font.points tall on the sheet
    // whatever the device and the zoom.
    const double wantedPx = font.points / 72.0 * kMmPerInch * pxPerMm;
    f.setPointSizeF(std::max(0.5, wantedPx * 72.0 / std::max(1.0, deviceDpiY)));
    // Outlines as designed, not fitted to the pixels of a device: the
    // layout measures at 1200 dpi and the pages are drawn on a screen, a
    // printer or a PDF, and all of them must agree on every width.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

QtFontMetricsSource::QtFontMetricsSource() : device_(1, 1, QImage::Format_ARGB32) {
    const int dpm = static_cast<int>(kDpi / 0.0254 + 0.5);
    device_.setDotsPerMeterX(dpm);
    device_.setDotsPerMeterY(dpm);
}

double QtFontMetricsSource::TextWidth(const PrintFont& font, std::string_view text) const {
    const QFont f = ToQFont(font, kDpi / kMmPerInch, device_.logicalDpiY());
    const QFontMetricsF fm(f, &device_);
    return fm.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<int>(text.size()))) / (kDpi / kMmPerInch);
}

double QtFontMetricsSource::LineHeight(const PrintFont& font) const {
    const QFont f = ToQFont(font, kDpi / kMmPerInch, device_.logicalDpiY());
    return QFontMetricsF(f, &device_).height() / (kDpi / kMmPerInch);
}

} // namespace srw::ui
