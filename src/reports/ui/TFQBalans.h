#pragma once
// The balance sheet window ("Баланс за ..."): assets on the left, capital
// and liabilities on the right, by account type or by the balance sections
// of the settings (BalansMode). Each load makes the General Ledger current
// first and reads the month's rests afresh. The account commands act on the
// account of the side under the cursor; the account reports they open do
// not exist yet and are disabled commands.

#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "balances/TOborot.h"
#include "ledger/Chart.h"
#include "ledger/Options.h"
#include "reports/OborotPeriod.h"
#include "reports/ReportSource.h"
#include "reports/OborotTexts.h"
#include "storage/common/Clipboard.h"
#include "storage/common/PrintSink.h"
#include "reports/print/ui/RunPrintJob.h"
#include "storage/common/UserPrompt.h"

class QAction;
class QMenu;
class QTableView;

namespace srw::ui {

class QbalansModel;

class TFQBalans : public QWidget {
    Q_OBJECT
public:

    TFQBalans(const Chart& chart, Options& options, UserPrompt& prompt, Clipboard& clipboard,
              std::string currentFolder, int year, QWidget* parent = nullptr);

    void setLedgerCheck(ReportSource::LedgerCheck check) { ledgerCheck_ = std::move(check); }
    void setItemSource(ReportSource::ItemSource source) { itemSource_ = std::move(source); }
    // Who shows a printout: the print preview unless replaced; null turns
    // printing off.
    void setPrintHost(PrintHost host);
    void setDirectoryLookup(DirectoryLookup lookup) { directories_ = std::move(lookup); }

    int month() const { return month_; }
    QTableView* grid() const { return grid_; }
    QbalansModel* model() const { return model_; }
    // The chart row of the account under the cursor, -1 when none (or hidden).
    int currentAccount() const;

public slots:
    void showMonth(int month);
    // BalansMode 0-4 for this window (the menu commands set the setting first).
    void setMode(int mode);
    void reread();
    void workingPeriodChanged(int year, int month);
    void copyToClipboard();
    void copySelection();
    void print();
    void showInfo();

    // The opening size: every column and 25 rows (docs/ui.md).
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void fitColumns();
    void retranslate();
    QAction* addCommand(const char* name, const QKeySequence& key);

    const Chart& chart_;
    Options& options_;
    UserPrompt& prompt_;
    Clipboard& clipboard_;
    std::string folder_;
    int year_;
    int month_ = 1;
    int mode_;
    std::vector<obitem> items_;
    ReportSource::LedgerCheck ledgerCheck_;
    ReportSource::ItemSource itemSource_;
    PrintHost printHost_;
    DirectoryLookup directories_;
    QbalansModel* model_;
    QTableView* grid_;
    QMenu* menu_;
    std::map<std::string, QAction*> actions_;
};

} // namespace srw::ui
