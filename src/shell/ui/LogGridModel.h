#pragma once
// Today's lines of the work log for the grid of the page "протокол": the
// rows come from WhoIsWorking, the captions follow the interface language.

#include <QAbstractTableModel>

#include <vector>

#include "shell/WhoIsWorking.h"

namespace srw::ui {

class LogGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LogGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setRows(std::vector<LogGridRow> rows);
    // The captions changed language.
    void relabel();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<LogGridRow> rows_;
};

} // namespace srw::ui
