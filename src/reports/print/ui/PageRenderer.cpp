/*
 * Draws one page of a PageModel onto any QPainter, inside a sheet rectangle given in device
 * pixels. Render checks the page number and the sheet, paints the sheet white, then takes the
 * graphic path or the text path according to model_.graphic. The graphic path scales the
 * millimetre coordinates of each DrawOp by the sheet's pixel width over sheetWidthMm. The text
 * path splits the page text at CR LF and sizes a fixed-pitch font so that the longest line fills
 * the width inside 5% margins. The painter is saved and restored around the whole page, so the
 * caller's pen, font and clip come back unchanged.
 */
#include "reports/print/ui/PageRenderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QStringList>

#include "reports/print/ui/QtFontMetricsSource.h"

namespace srw::ui {

namespace {

// Left gives AlignLeft, as does any value outside the three cases, because control falls out of
// the switch.
Qt::Alignment ToQt(CellAlign a) {
    switch (a) {
    case CellAlign::Right: return Qt::AlignRight;
    case CellAlign::Centre: return Qt::AlignHCenter;
    case CellAlign::Left: break;
    }
    return Qt::AlignLeft;
}

// Splits a 0xRRGGBB value into its channels: 0x336699 gives red 0x33, green 0x66 and blue 0x99.
// Bits above the low 24 are ignored.
QColor FromRgb(std::uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

} // namespace

void PageRenderer::Render(QPainter& painter, int number, const QRectF& sheet) const {
    // A number outside 1..PageCount or an empty sheet draws nothing, not even the white fill. With
    // a model of zero pages, every call returns here.
    if (number < 1 || number > model_.PageCount() || sheet.isEmpty()) return;
    painter.save();
    painter.fillRect(sheet, Qt::white);
    painter.setPen(Qt::black);
    if (model_.graphic)
        RenderGraphic(painter, model_.PageAt(number), sheet);
    else
        RenderText(painter, model_.PageAt(number), sheet);
    painter.restore();
}

void PageRenderer::RenderGraphic(QPainter& painter, const Page& page, const QRectF& sheet) const {
    // For a 210 mm sheet drawn 1000 px wide, s is about 4.76, so an op at x = 20 mm starts about
    // 95 px from the sheet's left edge.
    const double s = sheet.width() / model_.sheetWidthMm;  // device pixels per millimetre
    // With no device, 96 dpi is assumed when ToQFont turns the wanted pixel height into points.
    const double dpiY = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    auto box = [&](const DrawOp& op) { return QRectF(sheet.left() + op.x * s, sheet.top() + op.y * s, op.w * s, op.h * s); };
    // Starts at -1 so the first text op always sets a font. Later ops with the same font index
    // skip building a new QFont.
    int currentFont = -1;
    for (const DrawOp& op : page.ops) {
        switch (op.kind) {
        case DrawKind::Text: {
            if (op.font != currentFont) {
                painter.setFont(ToQFont(model_.Font(op.font), s, dpiY));
                currentFont = op.font;
            }
            const QRectF r = box(op);
            // A QString given to drawText is never taken as markup, so names
            // with "<" or "&" print as they are.
            const QString text = QString::fromStdString(op.text);
            // Clipped ops are cut at their box. All other ops get TextDontClip, so a text longer
            // than its box runs past it.
            const int flags = ToQt(op.align) | Qt::AlignTop | Qt::TextSingleLine | (op.clip ? 0 : Qt::TextDontClip);
            if (op.clip) {
                // The save and restore around the clip keep IntersectClip from narrowing the clip
                // for every later op on the page.
                painter.save();
                painter.setClipRect(r, Qt::IntersectClip);
                painter.drawText(r, flags, text);
                painter.restore();
            } else {
                painter.drawText(r, flags, text);
            }
            break;
        }
        case DrawKind::Frame: {
            const QRectF r = box(op);
            if (op.filled) painter.fillRect(r, FromRgb(op.fill));
            // The pen is kept at least one device pixel wide, so thin rules stay visible at small
            // zoom.
            painter.setPen(QPen(Qt::black, std::max(1.0, op.pen * s)));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
            break;
        }
        case DrawKind::Line:
            painter.setPen(QPen(Qt::black, std::max(1.0, op.pen * s)));
            painter.drawLine(QPointF(sheet.left() + op.x * s, sheet.top() + op.y * s),
                             QPointF(sheet.left() + (op.x + op.w) * s, sheet.top() + (op.y + op.h) * s));
            break;
        case DrawKind::Picture: {
            const QImage image(QString::fromStdString(op.text));
            if (image.isNull() || image.width() == 0) break;  // a picture that cannot be loaded is skipped
            // The height follows the image's aspect ratio, and op.h is not used: a 400 x 200 px
            // image placed 40 mm wide is drawn 20 mm tall.
            const double h = op.w * image.height() / image.width();
            painter.drawImage(QRectF(sheet.left() + op.x * s, sheet.top() + op.y * s, op.w * s, h * s), image);
            break;
        }
        case DrawKind::Bars:
            // Each '1' in op.text is a black bar op.w mm wide at op.x + i*op.w, and any other
            // character leaves a gap. For example, "101" with w = 0.5 fills 0–0.5 mm and 1.0–1.5
            // mm.
            for (std::size_t i = 0; i < op.text.size(); ++i)
                if (op.text[i] == '1')
                    painter.fillRect(QRectF(sheet.left() + (op.x + i * op.w) * s, sheet.top() + op.y * s, op.w * s,
                                            op.h * s),
                                     Qt::black);
            break;
        }
    }
}

void PageRenderer::RenderText(QPainter& painter, const Page& page, const QRectF& sheet) const {
    // A text page on a sheet: the fixed-pitch screen font sized so that the
    // longest line fits the width, as a matrix printer would print it.
    QStringList lines = QString::fromStdString(page.text).split(QStringLiteral("\r\n"));
    // At least 80 columns are assumed, so a page of short lines is not blown up to a huge font.
    int longest = 80;
    for (const QString& l : lines) longest = std::max<int>(longest, l.size());
    QFont font(QString::fromStdString(model_.screenFont));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    // The font is measured at 100 px and then scaled linearly. For a 1000 px sheet the usable
    // width is 900 px; if 'M' is 60 px wide at 100 px, 80 columns give 100*900/4800 = 18.75,
    // truncated to 18 px.
    font.setPixelSize(100);
    const double advance = QFontMetricsF(font, painter.device()).horizontalAdvance(QLatin1Char('M'));
    const double margin = sheet.width() * 0.05;
    const int px = std::max(1, static_cast<int>(100.0 * (sheet.width() - 2 * margin) / (advance * longest)));
    font.setPixelSize(px);
    painter.setFont(font);
    const double lineHeight = QFontMetricsF(font, painter.device()).lineSpacing();
    double y = sheet.top() + margin;
    for (const QString& line : lines) {
        // TextExpandTabs lays out any tab characters in the page text instead of drawing them as
        // single glyphs.
        painter.drawText(QRectF(sheet.left() + margin, y, sheet.width() - margin, lineHeight),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs, line);
        y += lineHeight;
    }
}

} // namespace srw::ui
