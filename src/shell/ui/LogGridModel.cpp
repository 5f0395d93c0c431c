/*
 * Table model over the rows of LogGridRow. setRows replaces them all by a model reset. data shows
 * one string field per column. Column captions come from WhoIsWorking in the interface language at
 * the time they are asked for.
 */
#include "shell/ui/LogGridModel.h"

#include "storage/ui/UiText.h"

namespace srw::ui {

namespace {
// Must match the five fields of LogGridRow and the five captions of ColumnCaptions.
constexpr int kColumns = 5;
}

void LogGridModel::setRows(std::vector<LogGridRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// The captions are not stored, so telling the views that all column headers changed makes them ask
// headerData again in the new language.
void LogGridModel::relabel() { emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1); }

int LogGridModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invalid root index has children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LogGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant LogGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumns) return {};
    // The tooltip repeats the cell text, so a cut-off long action can still be read.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const LogGridRow& r = rows_[static_cast<std::size_t>(index.row())];
    const std::string* cells[kColumns] = {&r.date, &r.user, &r.computer, &r.folder, &r.action};
    return QString::fromStdString(*cells[index.column()]);
}

QVariant LogGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Row headers are 1-based line numbers.
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= kColumns) return {};
    return QString::fromStdString(WhoIsWorking::ColumnCaptions(UiLanguage())[static_cast<std::size_t>(section)]);
}

} // namespace srw::ui
