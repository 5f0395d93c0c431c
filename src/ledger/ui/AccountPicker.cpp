/*
 * A frameless modal dialog that lists the chart's accounts in a ChartModel grid and returns the
 * chosen code. The constructor builds the grid and hides every column from ChartColumn::Type on,
 * leaving only the columns before it. An event filter on the grid and its viewport routes keys to
 * accept, to reject or to an incremental code search held in search_, and clears that search on a
 * mouse press. PickAccount is the entry point: it places the selection with startAt, runs exec,
 * and reads selectedCode only after the dialog was accepted.
 */
#include "ledger/ui/AccountPicker.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "ledger/ui/ChartModel.h"
#include "storage/ui/UiText.h"

namespace srw::ui {

AccountPicker::AccountPicker(const Chart& chart, ChartView view, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), chart_(chart), view_(std::move(view)) {
    setObjectName("AccountPicker");
    model_ = new ChartModel(chart_, view_, this);
    grid_ = new QTableView(this);
    grid_->setObjectName("grid");
    grid_->setModel(model_);
    // Hides every column from Type up to Count; the order of ChartColumn decides which columns
    // stay visible.
    for (int c = static_cast<int>(ChartColumn::Type); c < static_cast<int>(ChartColumn::Count); ++c)
        grid_->setColumnHidden(c, true);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setColumnWidth(0, 45);
    grid_->setColumnWidth(1, 100);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette pal = grid_->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::Text, pal.color(QPalette::ToolTipText));
    grid_->setPalette(pal);
    // Both the grid and its viewport are filtered: key presses arrive through the grid, mouse
    // presses through the viewport, and eventFilter tells them apart by watched.
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        // A double click outside the rows gives an invalid index and does nothing.
        if (i.isValid()) accept();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    setWindowTitle(T("План рахунків", "План счетов"));
    resize(260, 320);
    // With a blank code startAt selects row 0, or nothing at all when the chart is empty.
    startAt(AccountCode());
}

void AccountPicker::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(T("План рахунків", "План счетов"));
        // view_ takes the new language before the model gets its copy, so both the cells and the
        // header titles follow it.
        view_.lang = UiLanguage();
        model_->setView(view_);
    }
    QDialog::changeEvent(event);
}

void AccountPicker::selectRow(int row) {
    // Out-of-range rows, which include every row of an empty chart, leave the selection as it was.
    if (row < 0 || row >= chart_.AccountCount()) return;
    const QModelIndex i = model_->index(row, 0);
    grid_->setCurrentIndex(i);
    grid_->scrollTo(i, QAbstractItemView::PositionAtCenter);
}

void AccountPicker::startAt(const AccountCode& code) {
    search_.clear();
    // A blank code maps to AccountCount so that the next line falls back to row 0. An IndexOf
    // result at or past the end also falls back to 0, and a negative one reaches selectRow, which
    // ignores it.
    const int row = code.IsBlank() ? chart_.AccountCount() : chart_.IndexOf(code);
    selectRow(row < chart_.AccountCount() ? row : 0);
}

AccountCode AccountPicker::selectedCode() const {
    const QModelIndex i = grid_->currentIndex();
    // No current index, or a row past the chart's end, gives a blank code.
    if (!i.isValid() || i.row() >= chart_.AccountCount()) return AccountCode();
    return chart_.GetAccount(i.row()).Code();
}

bool AccountPicker::searchKey(const QString& text) {
    // A space only resets the search and is consumed, so it never becomes part of the search text.
    if (text == " ") {
        search_.clear();
        return true;
    }
    // Empty or non-printable text (arrows, function keys) returns false, so the grid handles the
    // key itself.
    if (text.isEmpty() || !text.at(0).isPrint()) return false;
    // The search text plus the new character is compared, case-insensitively, with the code text
    // that ChartCell formats under view_, scanning from the top; search_ grows only on a hit. With
    // search "2" and the key "0", the first code beginning "20" is selected.
    const QString wanted = search_ + text;
    for (int row = 0; row < chart_.AccountCount(); ++row) {
        const QString code = QString::fromStdString(ChartCell(chart_.GetAccount(row), ChartColumn::Code, view_));
        if (code.startsWith(wanted, Qt::CaseInsensitive)) {
            search_ = wanted;
            selectRow(row);
            return true;
        }
    }
    return true;  // nothing found: the character is dropped
}

bool AccountPicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter is consumed even when no row is current, so the dialog is accepted only with a
            // row selected.
            if (grid_->currentIndex().isValid()) accept();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        default:
            // Keys held with Control or Alt bypass the search and go on to normal handling.
            if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && searchKey(key->text())) return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress && watched == grid_->viewport()) {
        // A press on the rows resets the search, and the press itself still goes on to the grid.
        search_.clear();
    }
    return QDialog::eventFilter(watched, event);
}

bool AccountPicker::PickAccount(const Chart& chart, const ChartView& view, AccountCode& code, QWidget* parent) {
    AccountPicker picker(chart, view, parent);
    picker.startAt(code);
    if (picker.exec() != QDialog::Accepted) return false;
    const AccountCode chosen = picker.selectedCode();
    // Returns false without touching code only when nothing was chosen and the chart has no
    // accounts; in every other accepted case code is overwritten.
    if (chosen.IsBlank() && chart.AccountCount() == 0) return false;
    code = chosen;
    return true;
}

} // namespace srw::ui
