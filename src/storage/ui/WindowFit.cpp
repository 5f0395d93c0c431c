#include "storage/ui/WindowFit.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLayout>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace srw::ui {

QList<int> SampleRows(int rowCount, const ColumnSample& sample) {
    QList<int> rows;
    if (rowCount <= 0) return rows;
    const int first = std::max(0, sample.firstRows), spread = std::max(0, sample.spreadRows),
              last = std::max(0, sample.lastRows);
    if (rowCount <= first + spread + last) {
        rows.reserve(rowCount);
        for (int r = 0; r < rowCount; ++r) rows.append(r);
        return rows;
    }
    rows.reserve(first + spread + last);
    for (int r = 0; r < first; ++r) rows.append(r);
    // Evenly between the first and the last block, both ends excluded.
    const int lo = first, hi = rowCount - last;
    for (int k = 0; k < spread; ++k) {
        const int r = lo + static_cast<int>((static_cast<long long>(hi - lo) * (2 * k + 1)) / (2 * spread));
        if (rows.isEmpty() || rows.back() < r) rows.append(r);
    }
    for (int r = hi; r < rowCount; ++r)
        if (rows.back() < r) rows.append(r);
    return rows;
}

void FitColumns(QTableView* grid, const QStringList& floor, const ColumnSample& sample) {
    QAbstractItemModel* model = grid->model();
    if (!model) return;
    const int columns = model->columnCount();
    const QFontMetrics fm = grid->fontMetrics();
    // The cell's own margins as the style draws them, and the grid line.
    const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 6;
    const QList<int> rows = SampleRows(model->rowCount(), sample);
    QHeaderView* header = grid->horizontalHeader();
    for (int c = 0; c < columns; ++c) {
        if (grid->isColumnHidden(c)) continue;
        int w = 0;
        if (!header->isHidden()) {
            const QFontMetrics hm = header->fontMetrics();
            const int headerMargin = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 8;
            for (const QString& line : model->headerData(c, Qt::Horizontal).toString().split(QLatin1Char('\n')))
                w = std::max(w, hm.horizontalAdvance(line) + headerMargin);
        }
        if (c < floor.size() && !floor[c].isEmpty()) w = std::max(w, fm.horizontalAdvance(floor[c]) + margin);
        for (int r : rows) {
            const QVariant v = model->data(model->index(r, c), Qt::DisplayRole);
            if (!v.isValid()) continue;
            w = std::max(w, fm.horizontalAdvance(v.toString()) + margin);
        }
        grid->setColumnWidth(c, std::max(w, header->minimumSectionSize()));
    }
}

int GridWidth(const QTableView* grid) {
    const QHeaderView* header = grid->horizontalHeader();
    int w = 0;
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c)) w += header->sectionSize(c);
    if (!grid->verticalHeader()->isHidden()) w += grid->verticalHeader()->sizeHint().width();
    w += 2 * grid->frameWidth();
    w += grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    return w + 2;
}

int GridHeight(const QTableView* grid, int rows) {
    int h = grid->horizontalHeader()->isHidden() ? 0 : grid->horizontalHeader()->sizeHint().height();
    h += std::max(0, rows) * grid->verticalHeader()->defaultSectionSize();
    return h + 2 * grid->frameWidth() + 2;
}

QSize OpeningSize(const QWidget* window, const QTableView* grid, int rows, QSize limit) {
    // The window's layout is asked for its size with the grid at the wanted
    // size: a layout item is never smaller than its widget's minimum size.
    // Nested layouts keep their own cached hints: all of them are told.
    const auto invalidate = [window] {
        for (QLayout* l : window->findChildren<QLayout*>()) l->invalidate();
    };
    auto* g = const_cast<QTableView*>(grid);
    const QSize oldMinimum = g->minimumSize();
    g->setMinimumSize(GridWidth(grid), GridHeight(grid, rows));
    invalidate();
    // The layout's own hint, not the window's: a window's sizeHint() is
    // where it calls this.
    QSize size = window->layout() ? window->layout()->totalSizeHint() : window->QWidget::sizeHint();
    g->setMinimumSize(oldMinimum);
    invalidate();
    if (limit.isValid()) size = size.boundedTo(limit);
    return size;
}

} // namespace srw::ui
