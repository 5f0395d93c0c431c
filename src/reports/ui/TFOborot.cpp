/*
 * A turnover-balance window. load sets the period, runs ledgerCheck_, refills items_ through
 * itemSource_ and calls rebuild. rebuild makes an OborotSheet from the chart and those items and
 * hands it to the OborotModel shown in the grid. A change of grouping goes through setGrouping,
 * which keeps the toolbar buttons, the grouping menu, label1_ and the status panels in step
 * through updateGroupingControls and updateStatus. The context menu and its keys offer copying,
 * printing through printHost_, account info, re-reading and other periods, while the
 * account-report commands are created disabled. Typing in the grid searches the rows.
 */
#include "reports/ui/TFOborot.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <ctime>

#include "balances/MbCalcSetup.h"
#include "reports/OborotReport.h"
#include "reports/print/ui/RunPrintJob.h"
#include "reports/ReportSource.h"
#include "reports/ui/ReportGrid.h"
#include "reports/ui/OborotModel.h"
#include "storage/ui/HelpTopic.h"
#include "storage/ui/UiText.h"
#include "storage/ui/WindowFit.h"

namespace srw::ui {

namespace {

// One menu command: its object name (also its key in actions_), its Ukrainian and Russian texts
// for T(), and its shortcut.
struct Command {
    const char* name;
    const char* uk;
    const char* ru;
    QKeySequence key;
    bool account;  // concerns the account of the row: hidden while grouped
};

// The account reports of the menu. None of their windows exists yet, so
// they stay disabled; their keys are kept for them.
const Command kDrillDown[] = {
    {"NOp", "зробити операцію", "сделать операцию", QKeySequence(Qt::Key_F3), true},
    {"MSynt", "синтетичний оборот", "синтетический оборот", QKeySequence(Qt::Key_F2), true},
    {"MAnal", "аналітичний оборот", "аналитический оборот", QKeySequence(Qt::Key_F9), true},
    {"An2M", "подвійна аналітика", "двойная аналитика", QKeySequence(Qt::Key_F8), true},
    {"N2An", "друга аналітика", "вторая аналитика", QKeySequence(Qt::CTRL | Qt::Key_F9), true},
    {"MGross", "головна книга", "главная книга", QKeySequence(), true},
    {"MCarte", "аналіз рахунку", "анализ счета", QKeySequence(Qt::Key_F4), true},
    {"N2", "проводки за місяць", "список проводок", QKeySequence(Qt::Key_F6), true},
    {"N4", "журнал по рахунку", "журнал по счету", QKeySequence(Qt::Key_F7), true},
    {"N11", "рух товарів", "движение мат.ценн.", QKeySequence(), true},
    {"N12", "журнал по дням", "журнал по дням", QKeySequence(), true},
    {"N14", "синтетичний журнал", "синтетический журнал", QKeySequence(), true},
    {"N15", "аналітичний журнал", "аналитический журнал", QKeySequence(), true},
};

// Commands of the "N8" submenu, which is shown only in admin mode while no grouping is active.
const Command kExtra[] = {
    {"N9", "по первому документу", "по первому документу", QKeySequence(Qt::CTRL | Qt::Key_F1), true},
    {"N10", "по второму документу", "по второму документу", QKeySequence(Qt::CTRL | Qt::Key_F2), true},
};

const Command kGroupings[] = {
    {"NK1", "по першому розділу", "по первому разряду счета", QKeySequence(), false},
    {"NK2", "по двом розділам", "по двум разрядам счета", QKeySequence(), false},
    {"NK3", "по трьом розділам", "по трем разрядам счета", QKeySequence(), false},
    {"NK4", "субрахунок -перший знак", "по первому разряду субсчета", QKeySequence(), false},
    {"NK5", "субрахунок -два знаки", "по двум разрядам субсчета", QKeySequence(), false},
    {"NK0", "показати всі рахунки", "показать все счета", QKeySequence(), false},
};

struct Button {
    const char* name;
    const char* uk;
    const char* ru;
};

// Toolbar buttons that are created disabled and shown only in the ungrouped view.
const Button kSpeedButtons[] = {
    {"SpeedButton1", "синтетика", "синтетика"},
    {"SpeedButton2", "аналітика", "аналитика"},
    {"SpeedButton4", "Головна Книга", "Главная Книга"},
    {"SpeedButton3", "картка рахунку", "карта счета"},
    {"B2An", "дв.аналітика", "дв.аналитика"},
};

// Button texts by grouping level: 1 to 3 for account digits and 1 to 2 for subaccount digits.
// Entry 0 is replaced by the translated "all" text in retranslate.
const char* const kKButtonText[] = {"все", "1", "2", "3", "1", "2"};

// localtime_r fills a local tm without shared state; the result stamps the full clipboard copy.
std::tm Now() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

} // namespace

QPointer<TFOborot> TFOborot::instance_;

TFOborot* TFOborot::Existing() { return instance_.data(); }

TFOborot::TFOborot(const Chart& chart, Options& options, UserPrompt& prompt, Clipboard& clipboard,
                   std::string currentFolder, int year, QWidget* parent)
    : QWidget(parent), chart_(chart), options_(options), prompt_(prompt), clipboard_(clipboard),
      folder_(std::move(currentFolder)), year_(year) {
    // Existing() returns the most recently built window while it lives; the QPointer turns null
    // once that widget is destroyed.
    instance_ = this;
    setObjectName("TFOborot");
    SetHelpTopic(this, "turnover");

    auto* tools = new QHBoxLayout;
    groupButtons_ = new QButtonGroup(this);
    groupButtons_->setExclusive(true);
    // Each button's id is its grouping level, so idClicked passes the level straight to
    // setGrouping. "All" (level 0) is placed last.
    for (int k : {1, 2, 3, 4, 5, 0}) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("K%1").arg(k));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        groupButtons_->addButton(b, k);
        kButtons_[k] = b;
        tools->addWidget(b);
    }
    kButtons_[0]->setChecked(true);
    connect(groupButtons_, &QButtonGroup::idClicked, this, &TFOborot::setGrouping);
    tools->addSpacing(12);
    for (const Button& sb : kSpeedButtons) {
        auto* b = new QToolButton(this);
        b->setObjectName(sb.name);
        b->setEnabled(false);
        b->setFocusPolicy(Qt::NoFocus);
        speedButtons_.push_back(b);
        tools->addWidget(b);
    }
    label1_ = new QLabel(this);
    label1_->setObjectName("Label1");
    label1_->setTextFormat(Qt::PlainText);
    label1_->hide();
    tools->addWidget(label1_);
    tools->addStretch();

    model_ = new OborotModel(this);
    grid_ = MakeReportGrid(this, model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Escape, Enter and typed characters in the grid are handled by eventFilter before the grid
    // sees them.
    grid_->installEventFilter(this);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { menu_->popup(grid_->viewport()->mapToGlobal(p)); });
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] {
        // The analytic or synthetic statement of the account would open here;
        // both are disabled commands until their windows exist.
        const ChartRecord* account = model_->sheet() ? model_->sheet()->Account(currentRow()) : nullptr;
        // The account is looked up only for ungrouped rows; a grouped row or no current row does
        // nothing.
        if (!account || grouping() != 0) return;
        QAction* a = actions_[account->HasAnalytics() ? "MAnal" : "MSynt"];
        if (a->isEnabled()) a->trigger();
    });

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    // Minimum widths of the six status panels; panel 4 also takes the spare width.
    const int widths[6] = {120, 86, 36, 36, 240, 50};
    for (int i = 0; i < 6; ++i) {
        panels_[static_cast<std::size_t>(i)] = new QLabel(status);
        panels_[static_cast<std::size_t>(i)]->setTextFormat(Qt::PlainText);
        panels_[static_cast<std::size_t>(i)]->setMinimumWidth(widths[i]);
        status->addWidget(panels_[static_cast<std::size_t>(i)], i == 4 ? 1 : 0);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(tools);
    layout->addWidget(grid_, 1);
    layout->addWidget(status);

    menu_ = new QMenu(this);
    menu_->setObjectName("PopupMenu1");
    connect(addCommand("MCopy", QKeySequence(Qt::CTRL | Qt::Key_C)), &QAction::triggered, this, &TFOborot::copySelection);
    connect(addCommand("N5", QKeySequence(Qt::Key_F5)), &QAction::triggered, this, &TFOborot::print);
    addCommand("N6", QKeySequence())->setEnabled(false);
    // The disabled commands are still registered with their keys, so those keys belong to this
    // window.
    for (const Command& c : kDrillDown) addCommand(c.name, c.key)->setEnabled(false);
    extraMenu_ = menu_->addMenu(QString());
    extraMenu_->setObjectName("N8");
    for (const Command& c : kExtra) {
        QAction* a = extraMenu_->addAction(QString());
        a->setObjectName(c.name);
        a->setShortcut(c.key);
        a->setEnabled(false);
        // The action is also added to the window, and that is where its shortcut is looked for.
        addAction(a);
        actions_[c.name] = a;
    }
    groupMenu_ = menu_->addMenu(QString());
    groupMenu_->setObjectName("N7");
    groupActions_ = new QActionGroup(this);
    groupActions_->setExclusive(true);
    for (const Command& c : kGroupings) {
        QAction* a = groupMenu_->addAction(QString());
        a->setObjectName(c.name);
        a->setCheckable(true);
        groupActions_->addAction(a);
        actions_[c.name] = a;
        // The level comes from the name's third character: "NK3" gives 3 and "NK0" gives 0.
        const int level = c.name[2] - '0';
        connect(a, &QAction::triggered, this, [this, level] { setGrouping(level); });
    }
    periodMenu_ = menu_->addMenu(QString());
    periodMenu_->setObjectName("N16");
    for (const char* name : {"NMonth", "N17", "N18"}) {
        QAction* a = periodMenu_->addAction(QString());
        a->setObjectName(name);
        actions_[name] = a;
    }
    // A month view shows the last month of the current period on its own.
    connect(actions_["NMonth"], &QAction::triggered, this, [this] { showMonth(period_.Last()); });
    connect(actions_["N17"], &QAction::triggered, this, &TFOborot::showFromYearStart);
    connect(actions_["N18"], &QAction::triggered, this, &TFOborot::showFromQuarterStart);
    connect(addCommand("Minfo", QKeySequence(Qt::CTRL | Qt::Key_S)), &QAction::triggered, this, &TFOborot::showInfo);
    connect(addCommand("NReread", QKeySequence(Qt::CTRL | Qt::Key_R)), &QAction::triggered, this, &TFOborot::reread);

    // A row move resets the type-ahead search unless typeSearch made it, then refreshes the status
    // panels.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!searching_) search_.Reset();
        updateStatus();
    });

    itemSource_ = [this](const OborotPeriod& p, std::vector<obitem>& out) {
        return ReportSource::LoadItems(chart_, ReportSource::FilesOf(options_, folder_, year_), p, out, &prompt_,
                                       UiLanguage());
    };
    // Prepares the balance calculation for the month and checks it. If preparation fails, the
    // error is shown and the check reports false.
    ledgerCheck_ = [this](int month) {
        MbSetup s;
        s.options = &options_;
        s.currentFolder = folder_;
        // Recalculation is allowed only for the chief or in admin mode.
        s.mayRecalc = options_.IsChief() || admin_;
        s.administrator = admin_;
        s.prompt = &prompt_;
        MbRun run;
        const Result r = MbRun::Prepare(s, year_, month, nullptr, run);
        if (!r) {
            prompt_.Message(MessageKind::Error, r.message());
            return false;
        }
        return run.Calc().CheckMB(month);
    };
    // setPrintHost enables "print" only when the host holds a callable.
    setPrintHost(PreviewPrintHost(this, options_));
    // The print grouping comes from the BalGrp option, 0 when it is not set.
    setPrintGroups(options_.GetInt("BalGrp", 0));
    setAdminMode(false);
    // No sheet exists yet, so retranslate only updates the controls; the columns are fitted to the
    // sample widths before any data.
    retranslate();
    fitColumns();
}

QSize TFOborot::sizeHint() const { return OpeningSize(this, grid_, 25); }

TFOborot::~TFOborot() {
    // The pointer is cleared only if it still names this window, so a newer window stays
    // reachable.
    if (instance_ == this) instance_ = nullptr;
}

QAction* TFOborot::addCommand(const char* name, const QKeySequence& key) {
    QAction* a = menu_->addAction(QString());
    a->setObjectName(name);
    a->setShortcut(key);
    // The shortcut works while focus is anywhere in this window or its children, not only when it
    // is in the menu.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    actions_[name] = a;
    return a;
}

void TFOborot::setAdminMode(bool on) {
    admin_ = on;
    extraMenu_->menuAction()->setVisible(on);
    actions_["NOp"]->setVisible(on || options_.MayEnterData());
    actions_["An2M"]->setVisible(options_.Version() == 2);
}

void TFOborot::setPrintHost(PrintHost host) {
    printHost_ = std::move(host);
    actions_["N5"]->setEnabled(static_cast<bool>(printHost_));
}

int TFOborot::grouping() const { return model_->sheet() ? model_->sheet()->Grouping() : 0; }

QString TFOborot::captionText() const { return QString::fromStdString(period_.Caption(UiLanguage())); }

int TFOborot::currentRow() const {
    const QModelIndex i = grid_->currentIndex();
    // -1 means no current cell; sheet lookups get that value as it is.
    return i.isValid() ? i.row() : -1;
}

void TFOborot::showMonth(int month) { load(OborotPeriod::Make(PeriodKind::Month, month)); }

// Runs from month `first` up to the last month of the current period.
void TFOborot::showPeriod(int first) { load(OborotPeriod::Range(first, period_.Last())); }

// The period start moves back while its last month stays the same.
void TFOborot::showFromYearStart() { load(OborotPeriod::Make(PeriodKind::Year, period_.Last())); }

void TFOborot::showFromQuarterStart() { load(OborotPeriod::Make(PeriodKind::FromQuarter, period_.Last())); }

void TFOborot::reread() { load(period_); }

// The year is stored first because the item source and the ledger check read year_.
void TFOborot::workingPeriodChanged(int year, int month) {
    year_ = year;
    showMonth(month);
}

void TFOborot::load(const OborotPeriod& period) {
    period_ = period;
    // The check runs for the period's last month before the items are read.
    if (ledgerCheck_) ledgerCheck_(period.Last());  // declined: the stored figures are shown
    items_.clear();
    if (itemSource_) itemSource_(period, items_);
    rebuild();
    // A new period always opens ungrouped with the first row current.
    setGrouping(0);
    grid_->setFocus();
}

void TFOborot::rebuild() {
    // The level is read from the sheet about to be replaced, so a rebuild keeps the grouping.
    const int level = grouping();
    OborotView view = ReportSource::OborotViewOf(options_);
    view.lang = UiLanguage();
    auto sheet = std::make_unique<OborotSheet>(chart_, items_, view);
    sheet->SetGrouping(level);
    // Setting the language before the sheet makes the headers change together with the rows.
    model_->setLanguage(UiLanguage());
    model_->setSheet(std::move(sheet));
    setWindowTitle(captionText());
    fitColumns();
    updateGroupingControls();
}

void TFOborot::setGrouping(int level) {
    level = std::clamp(level, 0, OborotSheet::kMaxGrouping);
    // The model is reset only when the clamped level differs from the sheet's current one.
    if (model_->sheet() && model_->sheet()->Grouping() != level) model_->setGrouping(level);
    search_.Reset();
    // With only the total row left, no row is made current, since that row cannot be selected.
    if (model_->rowCount() > 1) grid_->setCurrentIndex(model_->index(0, 0));
    updateGroupingControls();
}

void TFOborot::updateGroupingControls() {
    const int g = grouping();
    const Lang lang = UiLanguage();
    for (const Command& c : kDrillDown) {
        const std::string name = c.name;
        bool visible = g == 0;
        // These extra conditions repeat setAdminMode's rules, so regrouping does not show commands
        // that admin mode hid.
        if (name == "NOp") visible = visible && (admin_ || options_.MayEnterData());
        if (name == "An2M") visible = visible && options_.Version() == 2;
        actions_[name]->setVisible(visible);
    }
    actions_["Minfo"]->setVisible(g == 0);
    extraMenu_->menuAction()->setVisible(g == 0 && admin_);
    for (QToolButton* b : speedButtons_) b->setVisible(g == 0);
    label1_->setVisible(g > 0);
    label1_->setText(QString::fromStdString(OborotTexts::GroupingLabel(g, lang)));
    // The button and the menu are set from the sheet's level, so both agree however the level was
    // chosen.
    if (QAbstractButton* b = groupButtons_->button(g)) b->setChecked(true);
    actions_["NK" + std::to_string(g)]->setChecked(true);
    updateStatus();
}

void TFOborot::updateStatus() {
    const int g = grouping();
    const Lang lang = UiLanguage();
    for (QLabel* p : panels_) p->clear();
    const OborotSheet* sheet = model_->sheet();
    // A grouped view, a missing sheet or a row with no account leaves only the mode text in panel
    // 0.
    const ChartRecord* account = sheet && g == 0 ? sheet->Account(currentRow()) : nullptr;
    if (!account) {
        panels_[0]->setText(QString::fromStdString(OborotTexts::Mode(g, lang)));
        return;
    }
    const auto texts = OborotTexts::StatusPanels(*account, lang, directories_);
    // The texts fill the panels in order, starting with the first.
    for (std::size_t i = 0; i < texts.size(); ++i) panels_[i]->setText(QString::fromStdString(texts[i]));
    // Goods movement is offered for goods accounts only.
    actions_["N11"]->setVisible(account->Has(ChartRecord::kGoods));
}

void TFOborot::fitColumns() {
    // Widths from a sample of rows, and at least what the columns can hold:
    // a full code, a 30-character name, a large amount (docs/ui.md).
    const QString amount = QStringLiteral("-999 999 999.99");
    // Eight samples, one for each sheet column, give the least width of each column.
    FitColumns(grid_, {QStringLiteral("000/000"), QString(30, QChar(u'н')), amount, amount, amount, amount, amount,
                       amount});
}

void TFOborot::copyToClipboard() {
    const OborotSheet* sheet = model_->sheet();
    if (!sheet) return;
    // The whole sheet is copied with the period title, the OBPrint option (2 when not set) and the
    // current time.
    clipboard_.SetText(OborotReport::CopyAll(*sheet, period_.Title(UiLanguage(), year_),
                                             options_.GetInt("OBPrint", 2), Now()));
}

void TFOborot::copySelection() {
    const OborotSheet* sheet = model_->sheet();
    const QModelIndexList sel = grid_->selectionModel()->selectedIndexes();
    if (!sheet || sel.isEmpty()) return;
    const GridBlock b = SelectionBlock(sel);
    // Grid row 0 of the copy is the header; the model has none.
    clipboard_.SetText(OborotReport::CopyBlock(*sheet, b.firstRow + 1, b.firstColumn, b.lastRow + 1, b.lastColumn));
}

void TFOborot::print() {
    const OborotSheet* sheet = model_->sheet();
    if (!sheet || !printHost_) return;
    OborotPrintSetup setup;
    setup.organisation = options_.OrgName();
    setup.title = period_.Title(UiLanguage(), year_);
    setup.obPrint = options_.GetInt("OBPrint", 2);
    setup.printGrouping = printGroups_;
    // The routine keeps its own copy of the sheet: the preview may run it
    // after this window has been re-read.
    auto copy = std::make_shared<OborotSheet>(*sheet);
    // The routine captures the copied sheet and the setup by value, so it does not depend on this
    // window's state.
    printHost_([copy, setup](PrintSink& sink) { OborotReport::Print(sink, *copy, setup); });
}

void TFOborot::showInfo() {
    const OborotSheet* sheet = model_->sheet();
    const int row = currentRow();
    const ChartRecord* account = sheet ? sheet->Account(row) : nullptr;
    if (!account || grouping() != 0) return;
    // Names come from the shared chart file: shown as plain text, never
    // interpreted as markup.
    auto* box = new QMessageBox(QMessageBox::Information, windowTitle(),
                                QString::fromStdString(OborotTexts::Description(*account, *sheet->Item(row),
                                                                                 UiLanguage(), directories_)),
                                QMessageBox::Ok, this);
    box->setObjectName("InfoBox");
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

bool TFOborot::typeSearch(const QString& text) {
    const OborotSheet* sheet = model_->sheet();
    if (!sheet) return false;
    // Type returns the matching row, or a negative value when nothing matches and the current row
    // stays.
    const int row = search_.Type(*sheet, text.toStdString());
    if (row >= 0) {
        // searching_ keeps the currentRowChanged handler from resetting the search that made this
        // move.
        searching_ = true;
        grid_->setCurrentIndex(model_->index(row, 0));
        grid_->selectionModel()->select(model_->index(row, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        searching_ = false;
    }
    // With a sheet, typed keys are always used up here even when nothing matches, so the grid
    // never handles them.
    return true;
}

bool TFOborot::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter goes through the double-click handler, so both open the same report for the
            // current row.
            emit grid_->doubleClicked(grid_->currentIndex());
            return true;
        }
        const QString text = key->text();
        // Only printable characters with no modifier other than Shift or the keypad count as
        // search input; Ctrl and Alt combinations pass on to the shortcuts.
        if (!text.isEmpty() && (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0 &&
            text.at(0).unicode() >= 0x20)
            return typeSearch(text);
    }
    return QWidget::eventFilter(watched, event);
}

void TFOborot::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void TFOborot::retranslate() {
    for (const Command& c : kDrillDown) actions_[c.name]->setText(T(c.uk, c.ru));
    for (const Command& c : kExtra) actions_[c.name]->setText(T(c.uk, c.ru));
    for (const Command& c : kGroupings) actions_[c.name]->setText(T(c.uk, c.ru));
    actions_["MCopy"]->setText(T("копіювати", "копировать"));
    actions_["N5"]->setText(T("друк", "печать"));
    actions_["N6"]->setText(T("друк Головної Книги", "печать Главной Книги"));
    actions_["Minfo"]->setText(T("опис рахунку", "параметры счета"));
    actions_["NReread"]->setText(T("перечитати", "перечитать"));
    actions_["NMonth"]->setText(T("за місяць", "за месяц"));
    actions_["N17"]->setText(T("з початку року", "с начала года"));
    actions_["N18"]->setText(T("з початку кварталу", "с начала квартала"));
    extraMenu_->setTitle(QStringLiteral("дополн.аналитика"));
    groupMenu_->setTitle(T("згрупувати рахунки", "сгруппировать счета"));
    periodMenu_->setTitle(T("оборот.баланс за період", "оборот.баланс за период"));
    for (int k = 0; k <= OborotSheet::kMaxGrouping; ++k)
        kButtons_[k]->setText(k == 0 ? T("всі", "все") : QString::fromUtf8(kKButtonText[k]));
    for (std::size_t i = 0; i < speedButtons_.size(); ++i)
        speedButtons_[i]->setText(T(kSpeedButtons[i].uk, kSpeedButtons[i].ru));
    // The sheet's own words (total row, headers, group names) follow too.
    if (model_->sheet()) rebuild();
    else updateGroupingControls();
}

} // namespace srw::ui
