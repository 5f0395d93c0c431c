/*
 * Writes every page of a model into a PDF at 600 dpi, one PDF page per model page, with zero
 * margins. The pages go first to path + ".part", and that file is renamed over path only after the
 * painter and writer have finished. Each failure removes the partial file, puts a message in the
 * interface language into *error when error is given, and returns false.
 */
#include "reports/print/ui/PdfOutput.h"

#include <cstdio>

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "reports/print/ui/PageRenderer.h"
#include "storage/ui/UiText.h"

namespace srw::ui {

bool WritePdf(const PageModel& model, const std::string& path, std::string* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why.toStdString();
        return false;
    };
    // An empty model is refused before any file is created.
    if (model.PageCount() == 0) return fail(T("немає сторінок для запису", "нет страниц для записи"));
    const std::string temp = path + ".part";
    {
        QPdfWriter writer(QString::fromStdString(temp));
        writer.setResolution(600);
        writer.setTitle(QString::fromStdString(model.title));
        writer.setCreator(QString::fromUtf8("Сальдор"));
        // The page size is always given in portrait order, and the orientation carries the
        // landscape. A 297 x 210 mm sheet becomes a 210 x 297 page with Landscape, so
        // writer.width() exceeds writer.height().
        const QSizeF portrait(std::min(model.sheetWidthMm, model.sheetHeightMm),
                              std::max(model.sheetWidthMm, model.sheetHeightMm));
        writer.setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                                         model.sheetWidthMm > model.sheetHeightMm ? QPageLayout::Landscape
                                                                                  : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        // When the painter cannot start on the writer, the partial file is removed.
        if (!painter.begin(&writer)) {
            std::remove(temp.c_str());
            return fail(T("не вдалося створити файл ", "не удалось создать файл ") + QString::fromStdString(path));
        }
        const PageRenderer renderer(model);
        for (int page = 1; page <= model.PageCount(); ++page) {
            // A new page is started only between pages, so no blank page is added at the end.
            if (page > 1) writer.newPage();
            // The sheet is the writer's whole page in 600 dpi device pixels, which matches the
            // zero margins set above.
            renderer.Render(painter, page, QRectF(0, 0, writer.width(), writer.height()));
        }
        painter.end();
    }
    // If the rename fails, the partial file is removed and any old file at path is left in place.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return fail(T("не вдалося записати файл ", "не удалось записать файл ") + QString::fromStdString(path));
    }
    return true;
}

} // namespace srw::ui
