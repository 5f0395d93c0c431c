#pragma once
// The turnover balance sheet window ("Обороти по рахунках"): one row per
// account with opening rests, turnovers and closing rests of the report
// month or of a period ending with it, a total row, grouping by the leading
// characters of the codes, incremental search by code, copy, print, and the
// menu from which the account reports open.
//
// The window re-reads everything it shows: each load makes the General
// Ledger current first (the ledger check; the user may decline and sees the
// stored figures) and reads the items of the period afresh. Account reports
// that this program does not have yet are in the menu as disabled commands,
// so that the keys stay reserved and the user sees what is missing.
//
// At most one window exists: Existing() gives it to the main window, which
// brings it forward instead of making a second one.

#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "balances/TOborot.h"
#include "ledger/Chart.h"
#include "ledger/Options.h"
#include "reports/OborotPeriod.h"
#include "reports/ReportSource.h"
#include "reports/OborotSearch.h"
#include "reports/OborotSheet.h"
#include "reports/OborotTexts.h"
#include "storage/common/Clipboard.h"
#include "storage/common/PrintSink.h"
#include "reports/print/ui/RunPrintJob.h"
#include "storage/common/UserPrompt.h"

class QAction;
class QActionGroup;
class QButtonGroup;
class QLabel;
class QMenu;
class QTableView;
class QToolButton;

namespace srw::ui {

class OborotModel;

class TFOborot : public QWidget {
    Q_OBJECT
public:

    // `chart` is the session's chart of `year`; `currentFolder` the data
    // folder the settings' folders are relative to. Nothing is loaded until
    // showMonth() (or workingPeriodChanged()).
    TFOborot(const Chart& chart, Options& options, UserPrompt& prompt, Clipboard& clipboard,
             std::string currentFolder, int year, QWidget* parent = nullptr);
    ~TFOborot() override;

    // The one window, or null.
    static TFOborot* Existing();

    void setAdminMode(bool on);
    void setLedgerCheck(ReportSource::LedgerCheck check) { ledgerCheck_ = std::move(check); }
    void setItemSource(ReportSource::ItemSource source) { itemSource_ = std::move(source); }
    // Who shows a printout: the print preview unless replaced; null turns
    // printing off.
    void setPrintHost(PrintHost host);
    void setDirectoryLookup(DirectoryLookup lookup) { directories_ = std::move(lookup); }
    // Subtotal levels of the printout (from the setting BalGrp when the
    // window is made); above 5 is taken as 5.
    void setPrintGroups(int n) { printGroups_ = std::clamp(n, 0, OborotSheet::kMaxGrouping); }
    int printGroups() const { return printGroups_; }

    const OborotPeriod& period() const { return period_; }
    int year() const { return year_; }
    int grouping() const;
    QTableView* grid() const { return grid_; }
    OborotModel* model() const { return model_; }
    QString captionText() const;
    QLabel* groupingLabel() const { return label1_; }
    QLabel* statusPanel(int i) const { return panels_[static_cast<std::size_t>(i)]; }
    const std::string& searchText() const { return search_.Text(); }
    // The sheet row under the cursor, -1 when none.
    int currentRow() const;

public slots:
    // The report month alone.
    void showMonth(int month);
    // Months first .. the report month.
    void showPeriod(int first);
    void showFromYearStart();
    void showFromQuarterStart();
    // Re-reads the period shown.
    void reread();
    void workingPeriodChanged(int year, int month);
    void setGrouping(int level);
    // The whole sheet as text (the main window's clipboard button).
    void copyToClipboard();
    // The selected rows (MCopy).
    void copySelection();
    void print();
    // The account description box of the current row.
    void showInfo();

    // The opening size: every column and 25 rows (docs/ui.md).
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load(const OborotPeriod& period);
    void rebuild();
    void retranslate();
    void updateGroupingControls();
    void updateStatus();
    void fitColumns();
    QAction* addCommand(const char* name, const QKeySequence& key);
    bool typeSearch(const QString& text);

    static QPointer<TFOborot> instance_;

    const Chart& chart_;
    Options& options_;
    UserPrompt& prompt_;
    Clipboard& clipboard_;
    std::string folder_;
    int year_;
    bool admin_ = false;
    OborotPeriod period_;
    std::vector<obitem> items_;
    ReportSource::LedgerCheck ledgerCheck_;
    ReportSource::ItemSource itemSource_;
    PrintHost printHost_;
    DirectoryLookup directories_;
    OborotSearch search_;
    bool searching_ = false;
    int printGroups_ = 0;

    OborotModel* model_;
    QTableView* grid_;
    QLabel* label1_;
    std::array<QLabel*, 6> panels_{};
    QButtonGroup* groupButtons_;
    std::map<int, QToolButton*> kButtons_;
    std::vector<QToolButton*> speedButtons_;
    QMenu* menu_;
    QMenu* groupMenu_;
    QMenu* periodMenu_;
    QMenu* extraMenu_;
    QActionGroup* groupActions_;
    std::map<std::string, QAction*> actions_;
};

} // namespace srw::ui
