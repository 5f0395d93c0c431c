#pragma once
// Replays one page of a PageModel onto any painter: the preview image, a
// QPrinter, a QPdfWriter. The painter's device decides the resolution; the
// page is drawn into `sheet`, the rectangle of the whole sheet in device
// pixels. Texts are always drawn as plain text.

#include <QRectF>

#include "reports/print/PageModel.h"

class QPainter;

namespace srw::ui {

class PageRenderer {
public:
    explicit PageRenderer(const PageModel& model) : model_(model) {}

    // Page `number` (from 1) of a graphic or a text model.
    void Render(QPainter& painter, int number, const QRectF& sheet) const;

private:
    void RenderGraphic(QPainter& painter, const Page& page, const QRectF& sheet) const;
    void RenderText(QPainter& painter, const Page& page, const QRectF& sheet) const;

    const PageModel& model_;
};

} // namespace srw::ui
