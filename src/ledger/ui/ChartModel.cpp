/*
 * Presents the chart as a flat table for Qt views: one row per account and one column per
 * ChartColumn. Cell text, alignment and bold summary rows come from the core's ChartCell and
 * ChartColumnTitle under the current view_. Nothing is cached, so refresh only resets the model,
 * and setView announces that every cell and horizontal header may now read differently.
 */
#include "ledger/ui/ChartModel.h"

#include <QFont>

namespace srw::ui {

ChartModel::ChartModel(const Chart& chart, ChartView view, QObject* parent)
    : QAbstractTableModel(parent), chart_(chart), view_(std::move(view)) {}

// A valid parent means a query for children, and returning 0 keeps the table flat.
int ChartModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : chart_.AccountCount(); }

int ChartModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(ChartColumn::Count);
}

QVariant ChartModel::data(const QModelIndex& index, int role) const {
    // Rows past the chart's end get an empty value, which covers a view that asks after the chart
    // has shrunk but before refresh().
    if (!index.isValid() || index.row() >= chart_.AccountCount() || index.column() >= columnCount()) return {};
    const auto column = static_cast<ChartColumn>(index.column());
    const ChartRecord& r = chart_.GetAccount(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(ChartCell(r, column, view_));
    case Qt::TextAlignmentRole:
        // Amount columns are right-aligned and all others left-aligned, both centred vertically.
        return QVariant::fromValue(
            IsAmountColumn(column) ? Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter) : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::FontRole:
        if (r.IsSummary()) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant ChartModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Vertical headers number the rows from 1.
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= columnCount()) return {};
    return QString::fromStdString(ChartColumnTitle(static_cast<ChartColumn>(section), view_.lang));
}

void ChartModel::refresh() {
    beginResetModel();
    endResetModel();
}

void ChartModel::setView(ChartView view) {
    view_ = std::move(view);
    // dataChanged is skipped for an empty chart, where index(-1, …) would be invalid; the
    // horizontal headers are signalled in every case because their titles depend on view_.lang.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

} // namespace srw::ui
