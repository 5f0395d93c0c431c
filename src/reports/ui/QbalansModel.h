#pragma once
// The Qt face of a QbalansSheet: six columns (assets: code, name, amount;
// liabilities: the same), the header row of the sheet as the view's header.

#include <QAbstractTableModel>
#include <memory>

#include "reports/QbalansSheet.h"

namespace srw::ui {

class QbalansModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QbalansModel(QObject* parent = nullptr);

    void setSheet(std::unique_ptr<QbalansSheet> sheet);
    const QbalansSheet* sheet() const { return sheet_.get(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::unique_ptr<QbalansSheet> sheet_;
};

} // namespace srw::ui
