#pragma once
// How a window finds the size it opens at: from what its grid's columns
// hold, never from every row.
//
// A month of 100 000 transactions is an ordinary grid here, so column
// widths come from a sample of rows: the first rows (what the person sees
// first), rows spread evenly through the rest, and the last rows (where the
// total rows are). Each column is at least as wide as its header and as the
// widest of the "floor" texts a window may name for a column (a full
// account code, a 30-character name, the largest amount it can show), so
// that a window that opens before its data are read is not too narrow
// either.
//
//     FitColumns(grid_, {QStringLiteral("000/000"), QString(30, u'н'), kAmount});
//     ...
//     QSize sizeHint() const override { return OpeningSize(this, grid_, 25); }
//
// OpeningSize is what the main window and PlaceWindow (WindowPlace.h) use
// when nothing was remembered for the window.

#include <QSize>
#include <QStringList>

class QAbstractItemView;
class QTableView;
class QWidget;

namespace srw::ui {

struct ColumnSample {
    int firstRows = 60;   // from the top
    int spreadRows = 40;  // evenly through the middle
    int lastRows = 5;     // from the bottom (totals)
};

// The model rows a sample looks at, in order, without repeats; every row
// when there are fewer than the sample holds.
QList<int> SampleRows(int rowCount, const ColumnSample& sample = {});

// Sets every column of `grid` to the width its header, its sampled cells
// and its floor text (`floor[c]`, may be missing or empty) need in the
// grid's font, plus the cell margins. Hidden columns are left alone.
void FitColumns(QTableView* grid, const QStringList& floor = {}, const ColumnSample& sample = {});

// The width the columns of `grid` take together, with the frame, the row
// header and a vertical scroll bar.
int GridWidth(const QTableView* grid);
// The height of `rows` rows of `grid` with its header and frame.
int GridHeight(const QTableView* grid, int rows);

// The size at which `window` shows all columns of `grid` and `rows` rows,
// the rest of the window at its own size hint. `window` must hold `grid` in
// its layout. Limited to `limit` when it is valid.
QSize OpeningSize(const QWidget* window, const QTableView* grid, int rows, QSize limit = {});

} // namespace srw::ui
