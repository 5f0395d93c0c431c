#pragma once
// The account picker: the small borderless window that other windows pop
// up to let the user choose an account (the picker half of the program's
// `TShForm`). Two columns, code and name, over the chart in memory.
//
// Keys: a printable character extends the search text and selects the
// first row whose code text begins with it (a character that finds nothing
// is dropped); a space or a click clears the search text; Enter or a double
// click chooses the selected row; Escape closes without a choice.

#include <QDialog>
#include <QString>

#include "ledger/Chart.h"
#include "ledger/ChartListing.h"

class QTableView;

namespace srw::ui {

class ChartModel;

class AccountPicker : public QDialog {
    Q_OBJECT
public:
    AccountPicker(const Chart& chart, ChartView view, QWidget* parent = nullptr);

    // Modal choice (`PickAccount`): starts on the first record matching
    // `code` (or the first row); on a choice `code` is set and true returned.
    static bool PickAccount(const Chart& chart, const ChartView& view, AccountCode& code, QWidget* parent = nullptr);

    // Selects the first row matching the pattern (or the first row).
    void startAt(const AccountCode& code);
    // The code of the selected row (blank when none).
    AccountCode selectedCode() const;
    const QString& searchText() const { return search_; }
    QTableView* grid() const { return grid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Handles one key of the search; true when used.
    bool searchKey(const QString& text);
    void selectRow(int row);

    const Chart& chart_;
    ChartView view_;
    ChartModel* model_;
    QTableView* grid_;
    QString search_;
};

} // namespace srw::ui
