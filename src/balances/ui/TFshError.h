#pragma once
// TFshError: the wrong-accounts window ("Неверные счета в проводках"),
// shown modally after a recalculation of the General Ledger met
// transactions whose accounts have no row in the chart. The month was
// written without them; the window names the month, explains what to do and
// lists the transactions (sum, accounts, day, document, record number and
// the code the chart lacks) so that they can be found and mended.
//
// "Поиск ошибок в проводках" hands the month to the transaction error
// search (a hook the program installs; the button is disabled without one)
// and closes the window; Ctrl+C or "копировать" copies the list as
// tab-separated text; "Выход" or Escape closes it.

#include <QDialog>

#include <functional>

#include "balances/WrongTranList.h"

class QLabel;
class QPushButton;
class QTableView;

namespace srw {
class Clipboard;
}

namespace srw::ui {

class WrongTranModel;

class TFshError final : public QDialog {
    Q_OBJECT
public:
    // `clipboard` may be null: the system clipboard is used.
    explicit TFshError(WrongTranList list, Clipboard* clipboard = nullptr, QWidget* parent = nullptr);

    // Opens the transaction error search for a month.
    void setFindErrors(std::function<void(int month)> find);

    QTableView* grid() const { return Grid; }
    WrongTranModel* model() const { return model_; }
    QLabel* monthLabel() const { return Label2; }
    QPushButton* findButton() const { return FindButton; }

public slots:
    void copyToClipboard();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Relabel();

    Clipboard* clipboard_;
    std::function<void(int)> find_;
    WrongTranModel* model_;
    QLabel* Caption;
    QLabel* Label2;   // "infoMonth"
    QLabel* Label1;
    QTableView* Grid;
    QPushButton* FindButton;
    QPushButton* CopyButton;
    QPushButton* ExitButton;
    QAction* CopyAction;
};

} // namespace srw::ui
