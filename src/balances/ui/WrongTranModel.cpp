/*
 * Exposes a WrongTranList as a flat, read-only Qt table: rows and cell texts come from the list,
 * the column count is fixed by WrongTranList::ColumnCount, and headers are read in the current
 * interface language.
 */
#include "balances/ui/WrongTranModel.h"

#include "storage/ui/UiText.h"

namespace srw::ui {

void WrongTranModel::setList(WrongTranList list) {
    // A full reset, so attached views drop every row of the old list.
    beginResetModel();
    list_ = std::move(list);
    endResetModel();
}

void WrongTranModel::relabel() {
    // Views then ask headerData again for every column.
    emit headerDataChanged(Qt::Horizontal, 0, WrongTranList::ColumnCount - 1);
}

// A valid parent has no children, which keeps the table flat.
int WrongTranModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : list_.RowCount(); }

int WrongTranModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : WrongTranList::ColumnCount;
}

QVariant WrongTranModel::data(const QModelIndex& index, int role) const {
    // Indexes outside the list give an empty value.
    if (!index.isValid() || index.row() >= list_.RowCount() || index.column() >= WrongTranList::ColumnCount)
        return {};
    if (role == Qt::DisplayRole) return QString::fromStdString(list_.Cell(index.row(), index.column()));
    if (role == Qt::TextAlignmentRole) {
        const int column = index.column();
        if (WrongTranList::RightAligned(column)) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        // Debit and credit account columns are centred.
        if (column == WrongTranList::Debit || column == WrongTranList::Credit) return QVariant(Qt::AlignCenter);
    }
    return {};
}

QVariant WrongTranModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and roles other than display fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromStdString(WrongTranList::Header(section, UiLanguage()));
}

} // namespace srw::ui
