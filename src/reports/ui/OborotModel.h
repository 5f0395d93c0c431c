#pragma once
// The Qt face of an OborotSheet: eight columns, one row per sheet row, the
// total row last and not selectable. Colours follow the sheet's rules: the
// total row yellow, codes on light yellow, negative amounts red, and with
// every account shown off-balance rows blue and summary rows grey.

#include <QAbstractTableModel>
#include <memory>

#include "reports/OborotSheet.h"

namespace srw::ui {

class OborotModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit OborotModel(QObject* parent = nullptr);

    // Takes the sheet (null for none) and resets the model.
    void setSheet(std::unique_ptr<OborotSheet> sheet);
    const OborotSheet* sheet() const { return sheet_.get(); }
    // Regroups the sheet and resets the model.
    void setGrouping(int level);
    // Header texts follow the interface language.
    void setLanguage(Lang lang);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::unique_ptr<OborotSheet> sheet_;
    Lang lang_ = Lang::Ukrainian;
};

} // namespace srw::ui
