#pragma once
// The column filter dialog: one line per grid column, a tick box and one or
// two inputs per line. The window only edits a ColumnFilter; callers feed it
// the cells of each row afterwards and keep ConditionText for next time.
//
// Keys: Tab walks the tick boxes and inputs, Space ticks, Enter in any input
// is OK, Escape cancels. OK stays disabled while it would change nothing:
// no line ticked and no kept condition to clear.

#include <QDialog>
#include <QString>

#include <vector>

#include "documents/ColumnFilter.h"

class QCheckBox;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace srw::ui {

class TFFltr : public QDialog {
    Q_OBJECT
public:
    explicit TFFltr(QWidget* parent = nullptr, NumberFormat format = {});

    // The columns of a record editor's grid; false when there are none.
    bool LoadColumns(const std::vector<ColDef>& columns);
    void AddColumn(const QString& caption, char type);

    void SetCondition(const QString& text);
    QString ConditionText() const;

    void ClearRow() { filter_.ClearRow(); }
    void AddRowValue(const QString& cell) { filter_.AddRowValue(cell.toStdString()); }
    bool RowMatches() const { return filter_.RowMatches(); }
    bool Applied() const { return filter_.Applied(); }
    const ColumnFilter& filter() const { return filter_; }

    void accept() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    struct LineWidgets {
        QLabel* label = nullptr;
        QCheckBox* tick = nullptr;
        QLineEdit* first = nullptr;
        QLineEdit* second = nullptr;
    };

    void addLine(std::size_t i);
    void ticked(std::size_t i, bool on);
    void showFilterState();
    void updateOk();
    void retranslate();

    ColumnFilter filter_;
    std::vector<LineWidgets> lines_;
    bool hadCondition_ = false;
    QLabel* instruction_;
    QGridLayout* grid_;
    QDialogButtonBox* buttons_;
};

} // namespace srw::ui
