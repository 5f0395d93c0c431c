#pragma once
// The chart of accounts window (command "план счетов").
//
// A grid of the chart (ChartModel) over an editing panel (ChartRecordPanel).
// Selecting a row shows its account in the panel; "записати" stores the
// panel as a new account or over the selected one, "видалити" removes the
// selected one; every change is saved at once (ChartFile::Save, which also
// empties the General Ledger rests of the year). The rules applied before a
// change is stored:
//  - a type and a code must be given;
//  - an edit keeps the account's opening balances;
//  - a changed write-off method of a goods account is reported, since the
//    goods rests of the whole year must then be recalculated;
//  - deleting asks first, and an account hidden from other workstations
//    cannot be deleted while "видеть только разрешенные счета" is on;
//  - the chart as changed must pass the save check the program installs
//    (the layers above add rules of their own, such as distinct analytic
//    rests file names); a refused change is undone and nothing is saved.
// With view-only rights the commands that change the chart are disabled
// and the panel is read-only. Every command is in the window's menu with a
// shortcut.

#include <QWidget>
#include <functional>

#include "ledger/Chart.h"
#include "ledger/ChartFile.h"
#include "ledger/ChartListing.h"
#include "ledger/Options.h"
#include "storage/common/Clipboard.h"
#include "storage/common/PrintSink.h"
#include "reports/print/ui/RunPrintJob.h"
#include "storage/common/UserPrompt.h"

class QAction;
class QLineEdit;
class QMenu;
class QScrollArea;
class QSplitter;
class QTableView;
class QToolBar;

namespace srw::ui {

class ChartModel;
class ChartRecordPanel;

class TFPlan : public QWidget {
    Q_OBJECT
public:

    TFPlan(Chart& chart, ChartFile file, Options& options, UserPrompt& prompt, Clipboard& clipboard,
           QWidget* parent = nullptr);

    // Administrator mode allows editing whatever the rights say.
    void setAdminMode(bool on);
    // A rule the whole chart must keep before it is saved; a failure's
    // message is shown and the change undone.
    using SaveCheck = std::function<Result(const Chart&)>;
    void setSaveCheck(SaveCheck check) { saveCheck_ = std::move(check); }
    // Who shows a printout (the print preview); without one "друк" is off.
    void setPrintHost(PrintHost host);

    QTableView* grid() const { return grid_; }
    ChartRecordPanel* panel() const { return panel_; }
    ChartModel* model() const { return model_; }

public slots:
    // Empties the panel for a new account.
    void newRecord();
    // Stores the panel (see the rules above); true when the chart was changed and saved.
    bool saveRecord();
    // Deletes the selected account after asking; true when deleted and saved.
    bool deleteRecord();
    void copyToClipboard();
    void print();
    // Selects the next row after the current one whose code or name holds
    // the text (case-insensitively), wrapping round; false when none does.
    bool findNext(const QString& text);
    // Reads the chart file again.
    void reread();
    bool checkBalance();

    // The opening size: every column, 18 rows and the panel (docs/ui.md).
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitColumns();
    void retranslate();
    void updateActions();
    void showCurrent();
    void selectCode(const AccountCode& code);
    bool storeAndSave(const std::function<bool()>& change);
    ChartView currentView() const;
    bool mayEdit() const;
    QAction* addCommand(const char* name, const QKeySequence& key, void (TFPlan::*slot)());

    Chart& chart_;
    ChartFile file_;
    Options& options_;
    UserPrompt& prompt_;
    Clipboard& clipboard_;
    PrintHost printHost_;
    SaveCheck saveCheck_;
    bool admin_ = false;
    int editing_ = -1;  // row shown in the panel, -1 for a new account

    ChartModel* model_;
    QTableView* grid_;
    ChartRecordPanel* panel_;
    QScrollArea* panelScroll_;
    QToolBar* tools_;
    QSplitter* split_;
    bool splitSet_ = false;
    QLineEdit* findText_;
    QMenu* menu_;
    QAction* new_;
    QAction* save_;
    QAction* delete_;
    QAction* copy_;
    QAction* print_;
    QAction* find_;
    QAction* findNext_;
    QAction* reread_;
    QAction* balance_;
};

} // namespace srw::ui
