#pragma once
// What the report grids share: how a grid is set up, and the rectangle that
// a selection spans (for "copy the selected block").

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QModelIndexList>
#include <QTableView>

#include <algorithm>

namespace srw::ui {

// A read-only report grid over `model`: no editing, no wrapping, rows one
// line high without row headers, the context menu left to the window.
inline QTableView* MakeReportGrid(QWidget* parent, QAbstractItemModel* model) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(QStringLiteral("StringGrid1"));
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    return grid;
}

struct GridBlock {
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
};

// The smallest block holding every selected cell; `selection` must not be empty.
inline GridBlock SelectionBlock(const QModelIndexList& selection) {
    GridBlock b{selection.front().row(), selection.front().column(), selection.front().row(),
                selection.front().column()};
    for (const QModelIndex& i : selection) {
        b.firstRow = std::min(b.firstRow, i.row());
        b.lastRow = std::max(b.lastRow, i.row());
        b.firstColumn = std::min(b.firstColumn, i.column());
        b.lastColumn = std::max(b.lastColumn, i.column());
    }
    return b;
}

} // namespace srw::ui
