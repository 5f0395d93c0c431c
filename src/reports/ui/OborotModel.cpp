/*
 * Serves an OborotSheet to Qt views: the counts and cell texts come from the sheet, while
 * alignment, background and text colour are chosen here for each role. setSheet and setGrouping
 * wrap every change of the sheet in a model reset, so views drop their indexes into the old rows;
 * setLanguage only signals that the headers changed. With no sheet, every count is zero and every
 * query gives an empty value.
 */
#include "reports/ui/OborotModel.h"

#include <QBrush>
#include <QColor>

namespace srw::ui {

OborotModel::OborotModel(QObject* parent) : QAbstractTableModel(parent) {}

void OborotModel::setSheet(std::unique_ptr<OborotSheet> sheet) {
    beginResetModel();
    sheet_ = std::move(sheet);
    endResetModel();
}

void OborotModel::setGrouping(int level) {
    if (!sheet_) return;
    beginResetModel();
    sheet_->SetGrouping(level);
    endResetModel();
}

void OborotModel::setLanguage(Lang lang) {
    lang_ = lang;
    emit headerDataChanged(Qt::Horizontal, 0, OborotSheet::kColumns - 1);
}

int OborotModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !sheet_ ? 0 : sheet_->RowCount();
}

int OborotModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : OborotSheet::kColumns;
}

QVariant OborotModel::data(const QModelIndex& index, int role) const {
    // This guard also covers a view that still holds an index from before a reset.
    if (!sheet_ || !index.isValid() || index.row() >= sheet_->RowCount()) return {};
    const int row = index.row(), col = index.column();
    const OborotRow& r = sheet_->Row(row);
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(sheet_->CellText(row, col));
    case Qt::TextAlignmentRole:
        // Column 0 holds codes and is centred, column 1 holds names and is aligned left, and every
        // other column holds amounts and is aligned right.
        if (col == 0) return int(Qt::AlignCenter);
        if (col == 1) return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (r.kind == OborotRow::Kind::Total) return QBrush(Qt::yellow);
        if (col == 0) return QBrush(QColor(0xFF, 0xFF, 0xC0));
        return {};
    case Qt::ForegroundRole:
        // An amount is shown as negative when its formatted text contains a minus sign.
        if (OborotSheet::IsAmountColumn(col) && sheet_->CellText(row, col).find('-') != std::string::npos)
            return QBrush(Qt::red);
        // Blue and grey mark account kinds only in the ungrouped view; grouped rows stay in the
        // default colour.
        if (sheet_->Grouping() == 0 && r.kind == OborotRow::Kind::Data && col > 0) {
            if (r.OffBalance()) return QBrush(Qt::blue);
            if (r.IsSummary()) return QBrush(Qt::gray);
        }
        return {};
    default:
        return {};
    }
}

QVariant OborotModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromStdString(OborotSheet::HeaderText(section, lang_));
}

Qt::ItemFlags OborotModel::flags(const QModelIndex& index) const {
    if (!sheet_ || !index.isValid()) return Qt::NoItemFlags;
    // The total row can be seen but not selected, so row selection and block copies never include
    // it.
    if (index.row() == sheet_->TotalRow()) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace srw::ui
