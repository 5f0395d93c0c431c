/*
 * Hides each source row that fails the stored ColumnFilter. For every row, the filter gets that
 * row's display texts for the first min(filter lines, source columns) columns. Setting or clearing
 * the filter runs the row test again.
 */
#include "documents/ui/ColumnFilterProxy.h"

#include <algorithm>
#include <string>
#include <vector>

namespace srw::ui {

void ColumnFilterProxy::setColumnFilter(const ColumnFilter& filter) {
    filter_ = filter;
    invalidateRowsFilter();
}

void ColumnFilterProxy::clearColumnFilter() {
    filter_.reset();
    invalidateRowsFilter();
}

bool ColumnFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (!filter_ || !sourceModel()) return true;
    // A 5-line filter over a 3-column model reads only columns 0 to 2.
    const int columns = std::min(static_cast<int>(filter_->size()), sourceModel()->columnCount(sourceParent));
    std::vector<std::string> cells;
    cells.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c)
        cells.push_back(sourceModel()->index(sourceRow, c, sourceParent).data(Qt::DisplayRole).toString().toStdString());
    return filter_->Matches(cells);
}

} // namespace srw::ui
