#pragma once
// The grid of the wrong-accounts window: a read-only table model over a
// WrongTranList. Headers follow the interface language.

#include <QAbstractTableModel>

#include "balances/WrongTranList.h"

namespace srw::ui {

class WrongTranModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit WrongTranModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setList(WrongTranList list);
    const WrongTranList& list() const { return list_; }
    // Headers are asked again after a change of the interface language.
    void relabel();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    WrongTranList list_;
};

} // namespace srw::ui
