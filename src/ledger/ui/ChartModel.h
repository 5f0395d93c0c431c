#pragma once
// The chart as a Qt table: one row per chart record, the columns of
// ChartListing. It only adapts the core's cells; whoever changes the chart
// calls refresh() afterwards.

#include <QAbstractTableModel>

#include "ledger/Chart.h"
#include "ledger/ChartListing.h"

namespace srw::ui {

class ChartModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ChartModel(const Chart& chart, ChartView view, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The chart changed: rows are read again.
    void refresh();
    // The interface language (or another display setting) changed.
    void setView(ChartView view);
    const ChartView& view() const { return view_; }

private:
    const Chart& chart_;
    ChartView view_;
};

} // namespace srw::ui
