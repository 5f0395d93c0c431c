/*
 * Shows a QbalansSheet in a Qt view. The sheet's row 0 is the horizontal header and every later
 * row is a model row, so each row index is shifted by one on the way in. Columns come in two
 * triples of code, name and amount; alignment and code shading follow the column modulo 3.
 * setSheet replaces the sheet inside a model reset.
 */
#include "reports/ui/QbalansModel.h"

#include <QBrush>
#include <QColor>

namespace srw::ui {

QbalansModel::QbalansModel(QObject* parent) : QAbstractTableModel(parent) {}

void QbalansModel::setSheet(std::unique_ptr<QbalansSheet> sheet) {
    beginResetModel();
    sheet_ = std::move(sheet);
    endResetModel();
}

// Model row r is grid row r + 1 of the sheet (row 0 is the header).
int QbalansModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !sheet_ ? 0 : sheet_->RowCount() - 1;
}

int QbalansModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : QbalansSheet::kColumns;
}

QVariant QbalansModel::data(const QModelIndex& index, int role) const {
    if (!sheet_ || !index.isValid()) return {};
    const int row = index.row() + 1, col = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(sheet_->CellText(row, col));
    case Qt::TextAlignmentRole:
        // Modulo 3 maps both halves onto the same rules. For example, columns 0 and 3 are centred
        // codes, 1 and 4 are names aligned left, and 2 and 5 are amounts aligned right.
        if (col % 3 == 0) return int(Qt::AlignCenter);
        if (col % 3 == 1) return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // The total row is checked first, so its whole width is light cyan, code cells included.
        if (row == sheet_->TotalRow()) return QBrush(QColor(0xC0, 0xFF, 0xFF));
        // Empty code cells are not shaded, so padding rows in the shorter half stay plain.
        if (col % 3 == 0 && !sheet_->CellText(row, col).empty()) return QBrush(QColor(0xFF, 0xFF, 0xC0));
        return {};
    case Qt::ForegroundRole:
        if (QbalansSheet::IsAmountColumn(col) && sheet_->CellText(row, col).find('-') != std::string::npos)
            return QBrush(Qt::red);
        return {};
    default:
        return {};
    }
}

QVariant QbalansModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !sheet_)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromStdString(sheet_->CellText(0, section));
}

} // namespace srw::ui
