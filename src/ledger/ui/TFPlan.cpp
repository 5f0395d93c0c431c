/*
 * Shows the chart of accounts in a read-only grid with a ChartRecordPanel under it for editing one
 * account, and writes each change to the chart file at once. Moving the current row calls
 * showCurrent, which stores the row in editing_ and fills the panel; newRecord sets editing_ to -1
 * so the next save inserts. saveRecord checks the panel's type and code, picks the row to replace
 * and hands the change to storeAndSave, which runs the installed save check, refreshes the grid
 * and saves the file. updateActions enables commands from the EnterData right, admin mode, the
 * print host and whether any account exists.
 */
#include "ledger/ui/TFPlan.h"

#include <QAction>
#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "ledger/ChartBalance.h"
#include "ledger/ChartListing.h"
#include "ledger/ui/ChartModel.h"
#include "ledger/ui/ChartRecordPanel.h"
#include "storage/ui/HelpTopic.h"
#include "storage/ui/UiText.h"
#include "storage/ui/WindowFit.h"

namespace srw::ui {

namespace {
// Prompts take std::string, so the bilingual text is converted from the QString that T returns.
std::string Text(const char* uk, const char* ru) { return T(uk, ru).toStdString(); }
} // namespace

TFPlan::TFPlan(Chart& chart, ChartFile file, Options& options, UserPrompt& prompt, Clipboard& clipboard,
               QWidget* parent)
    : QWidget(parent), chart_(chart), file_(std::move(file)), options_(options), prompt_(prompt), clipboard_(clipboard) {
    setObjectName("TFPlan");
    SetHelpTopic(this, "chart");
    // The model gets the view of the current language and settings; retranslate sets it again so a
    // language change redraws the grid.
    model_ = new ChartModel(chart_, currentView(), this);
    grid_ = new QTableView(this);
    grid_->setObjectName("grid");
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid is read-only and selects one whole row; all editing goes through the panel.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    panel_ = new ChartRecordPanel(this);
    panel_->setVersion2(options_.Version() == 2);

    auto* menuBar = new QMenuBar(this);
    menu_ = menuBar->addMenu(QString());
    auto* tools = new QToolBar(this);
    tools_ = tools;
    findText_ = new QLineEdit(this);
    findText_->setObjectName("findText");

    new_ = addCommand("actNew", QKeySequence(Qt::Key_Insert), &TFPlan::newRecord);
    // Commands whose handler returns bool or needs an argument get a null slot here and a lambda
    // connection below.
    save_ = addCommand("actSave", QKeySequence(Qt::Key_F2), nullptr);
    connect(save_, &QAction::triggered, this, [this] { saveRecord(); });
    delete_ = addCommand("actDelete", QKeySequence(Qt::CTRL | Qt::Key_Delete), nullptr);
    connect(delete_, &QAction::triggered, this, [this] { deleteRecord(); });
    menu_->addSeparator();
    copy_ = addCommand("actCopy", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &TFPlan::copyToClipboard);
    print_ = addCommand("actPrint", QKeySequence(Qt::CTRL | Qt::Key_P), &TFPlan::print);
    find_ = addCommand("actFind", QKeySequence(Qt::CTRL | Qt::Key_F), nullptr);
    connect(find_, &QAction::triggered, this, [this] {
        findText_->setFocus();
        findText_->selectAll();
    });
    findNext_ = addCommand("actFindNext", QKeySequence(Qt::Key_F3), nullptr);
    connect(findNext_, &QAction::triggered, this, [this] { findNext(findText_->text()); });
    connect(findText_, &QLineEdit::returnPressed, this, [this] { findNext(findText_->text()); });
    menu_->addSeparator();
    reread_ = addCommand("actReread", QKeySequence(Qt::Key_F5), &TFPlan::reread);
    balance_ = addCommand("actCheckBalance", QKeySequence(Qt::CTRL | Qt::Key_B), nullptr);
    connect(balance_, &QAction::triggered, this, [this] { checkBalance(); });
    for (QAction* a : {new_, save_, delete_, copy_, print_, reread_, balance_}) tools->addAction(a);
    tools->addWidget(findText_);
    tools->addAction(findNext_);

    // The grid takes the height; the panel scrolls when the window is small
    // (tiled windows), so the grid never shrinks to a row or two.
    panelScroll_ = new QScrollArea(this);
    panelScroll_->setWidget(panel_);
    panelScroll_->setWidgetResizable(true);
    panelScroll_->setFrameShape(QFrame::NoFrame);
    panelScroll_->setMinimumHeight(80);
    grid_->setMinimumHeight(grid_->verticalHeader()->defaultSectionSize() * 6);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName("split");
    split->addWidget(grid_);
    split->addWidget(panelScroll_);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setCollapsible(0, false);
    split_ = split;
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(tools);
    layout->addWidget(split);

    // Every change of current row, by mouse, keyboard or code, refills the panel.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showCurrent(); });
    retranslate();
    fitColumns();
    updateActions();
    // An empty chart opens on a new record, which newRecord allows only when editing is permitted.
    if (chart_.AccountCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
    else newRecord();
}

// With WidgetWithChildrenShortcut the keys act only while focus is inside this window; the action
// is added to the widget and to the menu.
QAction* TFPlan::addCommand(const char* name, const QKeySequence& key, void (TFPlan::*slot)()) {
    auto* a = new QAction(this);
    a->setObjectName(name);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    menu_->addAction(a);
    if (slot) connect(a, &QAction::triggered, this, slot);
    return a;
}

// One sample text per grid column, in column order; the amount sample leaves room for a sign and
// grouped thousands.
void TFPlan::fitColumns() {
    const QString amount = QStringLiteral("-999 999 999.99");
    FitColumns(grid_, {QStringLiteral("000/000"), QString(30, QChar(u'н')), QStringLiteral("розверн.сальдо"),
                       QStringLiteral("W W"), amount, amount});
}

QSize TFPlan::sizeHint() const {
    // The grid in a splitter: its share is added up here (docs/ui.md).
    const QSize panel = panel_->sizeHint();
    // Width: the widest of the grid, the panel plus 24 and the toolbar, plus 12. Height: menu bar,
    // a fixed 40, the grid's share and the panel plus 24.
    const int width = std::max({GridWidth(grid_), panel.width() + 24, tools_->sizeHint().width()}) + 12;
    const int menus = layout()->menuBar() ? layout()->menuBar()->sizeHint().height() : 0;
    const int height = menus + 40 + GridHeight(grid_, 18) + panel.height() + 24;
    return {width, height};
}

void TFPlan::showEvent(QShowEvent* event) {
    // The panel at its own height, the grid the rest.
    if (!splitSet_) {
        splitSet_ = true;
        const int panel = std::min(panel_->sizeHint().height(), std::max(80, split_->height() / 2));
        split_->setSizes({std::max(1, split_->height() - panel), panel});
    }
    QWidget::showEvent(event);
}

void TFPlan::retranslate() {
    setWindowTitle(T("План рахунків", "План счетов"));
    menu_->setTitle(T("&Рахунок", "&Счет"));
    new_->setText(T("Новий рахунок", "Новый счет"));
    save_->setText(T("Записати", "Записать"));
    delete_->setText(T("Видалити", "Удалить"));
    copy_->setText(T("Копіювати до буфера", "Скопировать в буфер"));
    print_->setText(T("Друк", "Печать"));
    find_->setText(T("Знайти", "Найти"));
    findNext_->setText(T("Знайти далі", "Найти далее"));
    reread_->setText(T("Перечитати", "Перечитать"));
    balance_->setText(T("Перевірити баланс", "Проверить баланс"));
    findText_->setPlaceholderText(T("пошук", "поиск"));
    model_->setView(currentView());
}

void TFPlan::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

ChartView TFPlan::currentView() const {
    ChartView v;
    v.lang = UiLanguage();
    v.numbers = options_.Numbers();
    v.separator = options_.AccountSeparator();
    return v;
}

bool TFPlan::mayEdit() const { return options_.Allows(Right::EnterData, admin_); }

void TFPlan::setAdminMode(bool on) {
    admin_ = on;
    updateActions();
}

void TFPlan::setPrintHost(PrintHost host) {
    printHost_ = std::move(host);
    updateActions();
}

void TFPlan::updateActions() {
    const bool edit = mayEdit();
    const bool any = chart_.AccountCount() > 0;
    new_->setEnabled(edit);
    save_->setEnabled(edit);
    // Delete needs an account as well as the right; print needs a print host and an account.
    delete_->setEnabled(edit && any);
    panel_->setEditable(edit);
    print_->setEnabled(static_cast<bool>(printHost_) && any);
    copy_->setEnabled(any);
    findNext_->setEnabled(any);
    find_->setEnabled(any);
    balance_->setEnabled(any);
}

void TFPlan::showCurrent() {
    const QModelIndex i = grid_->currentIndex();
    // Rows past the chart's end are ignored, so the panel keeps what it showed.
    if (!i.isValid() || i.row() >= chart_.AccountCount()) return;
    editing_ = i.row();
    panel_->showRecord(chart_.GetAccount(editing_), options_.AccountSeparator());
}

void TFPlan::selectCode(const AccountCode& code) {
    const int row = chart_.IndexOf(code);
    // A row equal to AccountCount means not found; nothing is selected then.
    if (row < chart_.AccountCount()) {
        grid_->setCurrentIndex(model_->index(row, 0));
        grid_->scrollTo(model_->index(row, 0));
        showCurrent();
    }
}

void TFPlan::newRecord() {
    if (!mayEdit()) return;
    // editing_ of -1 makes the next saveRecord insert rather than replace.
    editing_ = -1;
    grid_->selectionModel()->clearSelection();
    panel_->clearRecord();
    panel_->setFocus();
}

// Applies a change to the chart and saves it. When the save fails the
// records in memory stay as edited, so that nothing typed is lost and a
// later save can still write it.
bool TFPlan::storeAndSave(const std::function<bool()>& change) {
    // A full copy of the records, so a refused save check can put the chart back exactly.
    std::vector<ChartRecord> before = chart_.Records();
    // A change that reports failure returns at once, without refresh or save.
    if (!change()) return false;
    if (saveCheck_) {
        if (const Result allowed = saveCheck_(chart_); !allowed) {
            chart_.Assign(std::move(before));
            prompt_.Message(MessageKind::Error, allowed.message());
            return false;
        }
    }
    // The grid and commands are updated before the file save, so a failed save still shows the
    // edited records.
    model_->refresh();
    updateActions();
    const Result saved = file_.Save(chart_, prompt_, UiLanguage());
    if (!saved) prompt_.Message(MessageKind::Error, saved.message());
    return saved.ok();
}

bool TFPlan::saveRecord() {
    if (!mayEdit()) return false;
    const std::string sep = options_.AccountSeparator();
    // The type is checked before the code, so a record without a type never reaches parsing.
    if (panel_->typeLetter() == ' ') {
        prompt_.Message(MessageKind::Error, Text("не задано тип рахунку!", "не задан тип счета!"));
        return false;
    }
    AccountCode code;
    const std::string typed = panel_->codeText();
    if (typed.empty() || !TryParseCode(typed, sep, code)) {
        prompt_.Message(MessageKind::Error,
                        Text("                Не задан рахунок!\rтреба вказати номер рахунку та (або) субрахунку",
                             "                Не задан счет!\rнужно указать номер счета и (или) субсчета"));
        return false;
    }
    // IndexOf can return a row holding another code; only an exact match counts, anything else
    // becomes AccountCount.
    int same = chart_.IndexOf(code);
    if (same < chart_.AccountCount() && chart_.GetAccount(same).Code() != code) same = chart_.AccountCount();
    int target = editing_;
    if (target < 0 && same < chart_.AccountCount()) target = same;  // an existing code typed anew edits it
    // Example: editing row 3 and typing the code of row 5 gives same 5 and target 3, an error; a
    // new record with row 5's code gets target 5 and edits it.
    if (same < chart_.AccountCount() && same != target) {
        prompt_.Message(MessageKind::Error, Text("Рахунок ", "Счет ") + FormatCode(code, sep) +
                                                Text(" вже є в Плані рахунків", " уже есть в Плане счетов"));
        return false;
    }
    // The base is the record being replaced, or an empty one, so fields the panel does not write
    // keep their values.
    ChartRecord record = panel_->applyTo(target >= 0 ? chart_.GetAccount(target) : ChartRecord(), sep);
    record.SetCode(code);
    record.Normalize();
    if (target >= 0) {
        const ChartRecord& old = chart_.GetAccount(target);
        // The warning appears when either the old or the new record has kGoods and their goods
        // settings differ; the save still goes ahead.
        if ((old.Has(ChartRecord::kGoods) || record.Has(ChartRecord::kGoods)) &&
            old.GoodsSettings() != record.GoodsSettings())
            prompt_.Message(
                MessageKind::Warning,
                Text("По даному рахунку матеріального обліку було змінено метод списання\rзалишків. У цьому "
                     "випадку необхідно перерахувати початкові залишки\rі обороти за всі місяці з початку року "
                     "(якщо вони є)",
                     "По данному счету материального учета был изменен метод списания\rостатков. В этом случае "
                     "необходимо пересчитать начальные остатки\rи обороты за все месяцы с начала года (если они "
                     "есть)"));
    }
    const bool ok = storeAndSave([&] {
        // Replacing or inserting reports false when the chart cannot take the record; that case
        // gets the error message here.
        const bool changed = target >= 0 ? chart_.ReplaceAccount(target, record) : chart_.InsertAccount(record);
        if (!changed)
            prompt_.Message(MessageKind::Error, Text("перевищена максимальна кількість рахунків",
                                                     "превышено максимальное количество счетов"));
        return changed;
    });
    // The code is selected even when the save failed, as the records in memory may already hold
    // it.
    selectCode(code);
    return ok;
}

bool TFPlan::deleteRecord() {
    if (!mayEdit() || editing_ < 0 || editing_ >= chart_.AccountCount()) return false;
    // Copied because RemoveAccount invalidates the row; the code and name are still needed.
    const ChartRecord record = chart_.GetAccount(editing_);
    if (!record.VisibleToAll() && options_.GetBool("admRestrSheets")) {
        prompt_.Message(MessageKind::Error, Text("Ви не маєте прав видаляти цей рахунок!",
                                                 "Вы не имеете права удалять этот счет!"));
        return false;
    }
    const std::string question = Text("Ви дійсно бажаєте видалити рахунок\r", "Вы действительно хотите удалить счет\r") +
                                 FormatCode(record.Code(), options_.AccountSeparator()) + " \"" + record.Name() +
                                 "\" ?";
    if (!prompt_.YesNo(question)) return false;
    const int row = editing_;
    const bool ok = storeAndSave([&] { return chart_.RemoveAccount(record.Code()); });
    if (chart_.AccountCount() > 0) {
        // Example: deleting row 4 of five leaves four accounts, so min(4, 3) selects row 3, the
        // new last one.
        grid_->setCurrentIndex(model_->index(std::min(row, chart_.AccountCount() - 1), 0));
        showCurrent();
    } else {
        newRecord();
    }
    return ok;
}

void TFPlan::copyToClipboard() {
    // The current time is passed to ChartText as text.
    const QString at = QDateTime::currentDateTime().toString("dd.MM.yyyy hh:mm");
    clipboard_.SetText(ChartText(chart_, currentView(), at.toStdString()));
}

void TFPlan::print() {
    if (!printHost_) return;
    const ChartView view = currentView();
    const std::string org = options_.OrgName();
    const int year = file_.Year();
    const Chart& chart = chart_;
    // The chart is captured by reference; the view, organisation name and year are copied when
    // print is called.
    printHost_([&chart, view, org, year](PrintSink& sink) { PrintChart(chart, view, org, year, sink); });
}

bool TFPlan::findNext(const QString& text) {
    const int n = chart_.AccountCount();
    if (text.trimmed().isEmpty() || n == 0) return false;
    const int start = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
    const ChartView view = currentView();
    for (int k = 1; k <= n; ++k) {
        // Example: five rows with row 3 current are searched in order 4, 0, 1, 2, 3, so the
        // current row is checked last; with no current row, start -1 gives 0 to 4.
        const int row = (start + k) % n;
        const ChartRecord& r = chart_.GetAccount(row);
        const QString code = QString::fromStdString(ChartCell(r, ChartColumn::Code, view));
        const QString name = QString::fromStdString(r.Name());
        // Code as shown in the grid and name are matched without case against the trimmed text.
        if (code.contains(text.trimmed(), Qt::CaseInsensitive) || name.contains(text.trimmed(), Qt::CaseInsensitive)) {
            grid_->setCurrentIndex(model_->index(row, 0));
            grid_->scrollTo(model_->index(row, 0));
            showCurrent();
            return true;
        }
    }
    return false;
}

void TFPlan::reread() {
    // The OldPlan setting is passed on to the load; afterwards the first row is selected, or a new
    // record opened when the chart is empty.
    file_.Load(chart_, options_.GetBool("OldPlan"), prompt_, UiLanguage());
    model_->refresh();
    updateActions();
    if (chart_.AccountCount() > 0) {
        grid_->setCurrentIndex(model_->index(0, 0));
        showCurrent();
    } else {
        newRecord();
    }
}

bool TFPlan::checkBalance() {
    const bool ok = CheckBalance(chart_, prompt_, UiLanguage(), options_.Numbers());
    // Only a balanced chart gets a message here.
    if (ok) prompt_.Message(MessageKind::Info, Text("Баланс по Плану рахунків сходиться", "Баланс по плану счетов сходится"));
    return ok;
}

} // namespace srw::ui
