#pragma once
// The rectangle that a grid selection spans, for "copy the selected block".

#include <QModelIndexList>

#include <algorithm>

namespace srw::ui {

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
