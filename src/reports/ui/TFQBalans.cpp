/*
 * Builds the balance sheet window: a report grid over a QbalansModel, a context menu whose actions
 * also carry the keyboard shortcuts, and default sources for the ledger check, the items and
 * printing, which the setters may replace. reread() runs the ledger check for month_, reads that
 * month's items into items_ and calls rebuild(), which turns items_ into a new QbalansSheet for
 * mode_ and the settings and retitles the window. Copy, print and the info box all work from the
 * sheet held by the model, and the copy and print commands do nothing before the first load.
 */
#include "reports/ui/TFQBalans.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <ctime>
#include <memory>

#include "balances/MbCalcSetup.h"
#include "reports/QbalansReport.h"
#include "reports/print/ui/RunPrintJob.h"
#include "reports/ReportSource.h"
#include "reports/ui/ReportGrid.h"
#include "reports/ui/QbalansModel.h"
#include "storage/ui/HelpTopic.h"
#include "storage/ui/UiText.h"
#include "storage/ui/WindowFit.h"

namespace srw::ui {

namespace {

// A menu command's object name with its Ukrainian and Russian texts, from which retranslate()
// picks one through T.
struct Command {
    const char* name;
    const char* uk;
    const char* ru;
};

// Account reports not yet in this program: disabled.
const Command kAccountReports[] = {
    {"NMB", "Головна Книга", "Главная Книга"},
    {"NSynt", "синтетичні обороти", "синтетические обороты"},
    {"NAnal", "аналітичні обороти", "аналитические обороты"},
    {"NAnalize", "аналіз рахунка", "анализ счета"},
};

} // namespace

// mode_ comes from the setting BalansMode clamped to 0..4, so a stored 7 gives 4; nothing is read
// until showMonth() or workingPeriodChanged().
TFQBalans::TFQBalans(const Chart& chart, Options& options, UserPrompt& prompt, Clipboard& clipboard,
                     std::string currentFolder, int year, QWidget* parent)
    : QWidget(parent), chart_(chart), options_(options), prompt_(prompt), clipboard_(clipboard),
      folder_(std::move(currentFolder)), year_(year), mode_(std::clamp(options.GetInt("BalansMode", 0), 0, 4)) {
    setObjectName("TFQBalans");
    SetHelpTopic(this, "balance");
    model_ = new QbalansModel(this);
    grid_ = MakeReportGrid(this, model_);
    // Widths are fitted from sample strings before any sheet exists, so the grid already has
    // usable columns when the window first appears.
    fitColumns();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);

    menu_ = new QMenu(this);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { menu_->popup(grid_->viewport()->mapToGlobal(p)); });
    // Ctrl+C copies only the selected cells; the whole sheet goes through the copyToClipboard
    // slot.
    connect(addCommand("NCopy", QKeySequence(Qt::CTRL | Qt::Key_C)), &QAction::triggered, this,
            &TFQBalans::copySelection);
    // The disabled report commands are still created so that retranslate() finds an actions_ entry
    // for each of them.
    for (const Command& c : kAccountReports) addCommand(c.name, QKeySequence())->setEnabled(false);
    connect(addCommand("Ninfo", QKeySequence(Qt::CTRL | Qt::Key_S)), &QAction::triggered, this, &TFQBalans::showInfo);
    connect(addCommand("NPrint", QKeySequence(Qt::Key_F5)), &QAction::triggered, this, &TFQBalans::print);
    connect(addCommand("NReread", QKeySequence(Qt::CTRL | Qt::Key_R)), &QAction::triggered, this, &TFQBalans::reread);
    // Escape is a separate action outside the menu, with the same shortcut context, so it closes
    // this window only while the focus is inside it.
    auto* close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    close->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);

    // The default source reads year_ and folder_ through this at call time, so after
    // workingPeriodChanged() the new year's files are used.
    itemSource_ = [this](const OborotPeriod& p, std::vector<obitem>& out) {
        return ReportSource::LoadItems(chart_, ReportSource::FilesOf(options_, folder_, year_), p, out, &prompt_,
                                       UiLanguage());
    };
    // The default check prepares a General Ledger run for year_ and the month, allowing
    // recalculation only for the chief; a failed preparation shows its error and returns false,
    // otherwise CheckMB decides. reread() ignores the result, so stored rests are shown either
    // way.
    ledgerCheck_ = [this](int month) {
        MbSetup s;
        s.options = &options_;
        s.currentFolder = folder_;
        s.mayRecalc = options_.IsChief();
        s.prompt = &prompt_;
        MbRun run;
        const Result r = MbRun::Prepare(s, year_, month, nullptr, run);
        if (!r) {
            prompt_.Message(MessageKind::Error, r.message());
            return false;
        }
        return run.Calc().CheckMB(month);
    };
    // Must come after NPrint is created, since setPrintHost() enables or disables that action
    // through actions_.
    setPrintHost(PreviewPrintHost(this, options_));
    // Gives every command its text; no sheet exists yet, so nothing is rebuilt.
    retranslate();
}

// Each command is both a menu entry and a widget action, so its shortcut works without opening the
// menu; actions_ keys it by name for later lookups.
QAction* TFQBalans::addCommand(const char* name, const QKeySequence& key) {
    QAction* a = menu_->addAction(QString());
    a->setObjectName(name);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    actions_[name] = a;
    return a;
}

void TFQBalans::setPrintHost(PrintHost host) {
    printHost_ = std::move(host);
    actions_["NPrint"]->setEnabled(static_cast<bool>(printHost_));
}

// The month is clamped, so 0 gives 1 and 13 gives 12; after the reload the cursor goes to the
// first row, third column.
void TFQBalans::showMonth(int month) {
    month_ = std::clamp(month, 1, 12);
    reread();
    grid_->setCurrentIndex(model_->index(0, 2));
}

// Rebuilds from the items already read, without a ledger check or a new read.
void TFQBalans::setMode(int mode) {
    mode_ = std::clamp(mode, 0, 4);
    rebuild();
}

// The ledger check comes first so the items read afterwards reflect the current ledger; items_ is
// cleared so that without a source the sheet is empty rather than showing the previous month.
void TFQBalans::reread() {
    if (ledgerCheck_) ledgerCheck_(month_);  // declined: the stored rests are shown
    items_.clear();
    if (itemSource_) itemSource_(OborotPeriod::Make(PeriodKind::Month, month_), items_);
    rebuild();
    grid_->setFocus();
}

// year_ is set before showMonth() because the reload's sources read year_ when they run.
void TFQBalans::workingPeriodChanged(int year, int month) {
    year_ = year;
    showMonth(month);
}

QSize TFQBalans::sizeHint() const { return OpeningSize(this, grid_, 25); }

void TFQBalans::fitColumns() {
    // A sample of rows, and at least a full code, a 30-character name (the
    // chart's longest) and a large amount, so that names are not cut.
    const QString code = QStringLiteral("000/000"), name(30, QChar(u'н')), amount = QStringLiteral("-999 999 999.99");
    // Left side code, name and amount, then the same three for the right side.
    FitColumns(grid_, {code, name, amount, code, name, amount});
}

// The sheet is replaced whole, so model indexes held before this call no longer apply; widths are
// refitted for the new content and the title follows month_ and the language.
void TFQBalans::rebuild() {
    QbalansView view = ReportSource::QbalansViewOf(options_, mode_);
    view.lang = UiLanguage();
    model_->setSheet(std::make_unique<QbalansSheet>(chart_, items_, view));
    fitColumns();
    setWindowTitle(QString::fromStdString(QbalansSheet::Caption(month_, view.lang)));
}

// Grid rows count from 0 while AccountAt counts sheet rows from 1, hence the +1; the column
// decides which side's account is taken. With admRestrSheets on, accounts not visible to all give
// -1 as well.
int TFQBalans::currentAccount() const {
    const QbalansSheet* sheet = model_->sheet();
    const QModelIndex i = grid_->currentIndex();
    if (!sheet || !i.isValid()) return -1;
    const int item = sheet->AccountAt(i.row() + 1, i.column());
    if (item < 0 || item >= chart_.AccountCount()) return -1;
    if (options_.GetBool("admRestrSheets") && !chart_.GetAccount(item).VisibleToAll()) return -1;
    return item;
}

void TFQBalans::copyToClipboard() {
    if (!model_->sheet()) return;
    const std::time_t t = std::time(nullptr);
    std::tm now{};
    // localtime_r is the POSIX reentrant form; the copy is stamped with the local time of the
    // copy.
    localtime_r(&t, &now);
    clipboard_.SetText(QbalansReport::CopyAll(*model_->sheet(), month_, year_, now));
}

void TFQBalans::copySelection() {
    const QbalansSheet* sheet = model_->sheet();
    const QModelIndexList sel = grid_->selectionModel()->selectedIndexes();
    if (!sheet || sel.isEmpty()) return;
    // The selection is reduced to one rectangle, with rows shifted by one as in currentAccount().
    const GridBlock b = SelectionBlock(sel);
    clipboard_.SetText(QbalansReport::CopyBlock(*sheet, b.firstRow + 1, b.firstColumn, b.lastRow + 1, b.lastColumn));
}

void TFQBalans::print() {
    if (!model_->sheet() || !printHost_) return;
    QbalansPrintSetup setup;
    setup.organisation = options_.OrgName();
    const std::string head = options_.Get("BalansZagFile");
    if (!head.empty()) setup.headerFile = Options::ResolveFolder(head, folder_);
    setup.month = month_;
    setup.year = year_;
    // The print job gets its own copy of the sheet and the setup by value, so a rebuild or a
    // closed window before the host runs the job does not change what is printed.
    auto copy = std::make_shared<QbalansSheet>(*model_->sheet());
    printHost_([copy, setup](PrintSink& sink) { QbalansReport::Print(sink, *copy, setup); });
}

void TFQBalans::showInfo() {
    const int item = currentAccount();
    // items_ may be shorter than the chart, so both the chart row and the item index must be
    // valid.
    if (item < 0 || item >= static_cast<int>(items_.size())) return;
    auto* box = new QMessageBox(QMessageBox::Information, windowTitle(),
                                QString::fromStdString(OborotTexts::Description(
                                    chart_.GetAccount(item), items_[static_cast<std::size_t>(item)], UiLanguage(),
                                    directories_)),
                                QMessageBox::Ok, this);
    box->setObjectName("InfoBox");
    box->setTextFormat(Qt::PlainText);  // names from the shared chart file
    // The box deletes itself when closed; open() shows it window-modal and returns at once.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void TFQBalans::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

// A loaded sheet is rebuilt because its texts and the window title depend on the language; before
// the first load there is nothing to rebuild.
void TFQBalans::retranslate() {
    for (const Command& c : kAccountReports) actions_[c.name]->setText(T(c.uk, c.ru));
    actions_["NCopy"]->setText(T("копіювати", "копировать"));
    actions_["Ninfo"]->setText(T("про рахунок", "информация о счете"));
    actions_["NPrint"]->setText(T("друк", "печать"));
    actions_["NReread"]->setText(T("перечитати", "перечитать"));
    if (model_->sheet()) rebuild();
}

} // namespace srw::ui
