#pragma once
// A grid's rows reduced to those that pass a column filter: line n of the
// filter reads the display text of source column n. Windows put it between
// their grid model and the view once TFFltr was applied, and keep the
// filter's ConditionText for the caption and the next use.

#include <QSortFilterProxyModel>

#include <optional>

#include "documents/ColumnFilter.h"

namespace srw::ui {

class ColumnFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ColumnFilterProxy(QObject* parent = nullptr) : QSortFilterProxyModel(parent) {}

    void setColumnFilter(const ColumnFilter& filter);
    void clearColumnFilter();
    bool hasColumnFilter() const { return filter_.has_value(); }
    const ColumnFilter* columnFilter() const { return filter_ ? &*filter_ : nullptr; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    std::optional<ColumnFilter> filter_;
};

} // namespace srw::ui
