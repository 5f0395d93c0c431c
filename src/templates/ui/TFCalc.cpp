/*
 * A floating calculator window. It evaluates typed expressions with NumberEvaluator, shows the
 * result with a chosen number of decimals, and keeps a capped history of expressions and their raw
 * values. Application-wide focus changes are watched so the result can be pasted into the last
 * editable line or grid cell of another window. Results are formatted only for display, so
 * changing the decimals or the format redraws everything from the stored doubles without
 * evaluating again.
 */
#include "templates/ui/TFCalc.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStringListModel>

#include "storage/common/NumberText.h"
#include "storage/common/UserPrompt.h"
#include "storage/ui/UiText.h"
#include "templates/NumberEvaluator.h"

namespace srw::ui {

namespace {

// Past 200 entries the oldest is dropped.
constexpr int kHistoryLimit = 200;
constexpr int kMaxDecimals = 8;

// Questions of "?text%%default" asked in a dialog over the calculator.
class DialogPrompt final : public UserPrompt {
public:
    // Every question and message is modal over the calculator.
    explicit DialogPrompt(QWidget* parent) : parent_(parent) {}
    void Message(MessageKind kind, std::string_view text) override {
        const QString t = Text(text);
        // Info kinds get an information box; every other kind gets a warning.
        if (kind == MessageKind::Info) QMessageBox::information(parent_, T("Калькулятор", "Калькулятор"), t);
        else QMessageBox::warning(parent_, T("Калькулятор", "Калькулятор"), t);
    }
    bool OkCancel(std::string_view text) override {
        return QMessageBox::question(parent_, T("Калькулятор", "Калькулятор"), Text(text),
                                     QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    }
    bool YesNo(std::string_view text) override {
        return QMessageBox::question(parent_, T("Калькулятор", "Калькулятор"), Text(text),
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    std::optional<std::string> AskValue(std::string_view question, std::string_view defaultValue) override {
        bool ok = false;
        QString answer = QInputDialog::getText(parent_, T("Запит", "Запрос"), Text(question), QLineEdit::Normal,
                                               Text(defaultValue), &ok);
        // Cancel gives nullopt, so the evaluator sees the question as unanswered.
        if (!ok) return std::nullopt;
        return answer.toStdString();
    }
    bool Interactive() const override { return true; }

private:
    // The length is passed explicitly because a string_view need not end in a null byte.
    static QString Text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
    QWidget* parent_;
};

} // namespace

TFCalc::TFCalc(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("TFCalc");
    // zeroAsBlank is forced off here and again in SetNumberFormat, whatever format is given.
    fmt_.zeroAsBlank = false;
    // Created before eval_, which keeps its pointer as its prompt.
    ownPrompt_ = std::make_unique<DialogPrompt>(this);
    eval_ = std::make_unique<NumberEvaluator>(fmt_, UiLanguage(), ownPrompt_.get());
    // The calculator tells of a failure in its own status line.
    eval_->SetSilent(true);

    exprLabel_ = new QLabel(this);
    expr_ = new QLineEdit(this);
    expr_->setObjectName("expression");
    exprLabel_->setBuddy(expr_);
    evalButton_ = new QPushButton("=", this);
    evalButton_->setObjectName("evaluate");
    evalButton_->setAutoDefault(false);

    resultLabel_ = new QLabel(this);
    result_ = new QLineEdit(this);
    result_->setObjectName("result");
    result_->setReadOnly(true);
    result_->setAlignment(Qt::AlignRight);
    decimalsLabel_ = new QLabel(this);
    decimals_ = new QSpinBox(this);
    decimals_->setObjectName("decimals");
    decimals_->setRange(0, kMaxDecimals);
    decimals_->setValue(2);
    decimalsLabel_->setBuddy(decimals_);

    historyLabel_ = new QLabel(this);
    history_ = new QStringListModel(this);
    historyView_ = new QListView(this);
    historyView_->setObjectName("history");
    historyView_->setModel(history_);
    historyView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    historyLabel_->setBuddy(historyView_);

    pasteButton_ = new QPushButton(this);
    pasteButton_->setObjectName("paste");
    pasteButton_->setAutoDefault(false);
    clearButton_ = new QPushButton(this);
    clearButton_->setAutoDefault(false);
    status_ = new QLabel(this);
    status_->setObjectName("status");
    status_->setWordWrap(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(exprLabel_, 0, 0);
    grid->addWidget(expr_, 0, 1, 1, 2);
    grid->addWidget(evalButton_, 0, 3);
    grid->addWidget(resultLabel_, 1, 0);
    grid->addWidget(result_, 1, 1, 1, 3);
    grid->addWidget(decimalsLabel_, 2, 0, 1, 2);
    grid->addWidget(decimals_, 2, 2, 1, 2);
    grid->addWidget(historyLabel_, 3, 0, 1, 4);
    grid->addWidget(historyView_, 4, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pasteButton_);
    buttons->addWidget(clearButton_);
    buttons->addStretch();
    grid->addLayout(buttons, 5, 0, 1, 4);
    grid->addWidget(status_, 6, 0, 1, 4);
    grid->setColumnStretch(1, 1);

    evalAction_ = new QAction(this);
    pasteAction_ = new QAction(this);
    // Pasting has three shortcuts: Ctrl with either Enter key, and F9. Evaluation has none of its
    // own here, since the field's Return handles it.
    pasteAction_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter),
                                QKeySequence(Qt::Key_F9)});
    clearAction_ = new QAction(this);
    clearAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    hideAction_ = new QAction(this);
    hideAction_->setShortcut(QKeySequence(Qt::Key_Escape));
    for (QAction* a : {evalAction_, pasteAction_, clearAction_, hideAction_}) {
        // Shortcuts work only while the calculator window is active.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    // All four actions also appear in the right-click menu.
    setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(expr_, &QLineEdit::returnPressed, this, &TFCalc::Evaluate);
    connect(evalButton_, &QPushButton::clicked, this, &TFCalc::Evaluate);
    connect(evalAction_, &QAction::triggered, this, &TFCalc::Evaluate);
    connect(pasteButton_, &QPushButton::clicked, this, &TFCalc::PasteResult);
    connect(pasteAction_, &QAction::triggered, this, &TFCalc::PasteResult);
    connect(clearButton_, &QPushButton::clicked, this, &TFCalc::ClearHistory);
    connect(clearAction_, &QAction::triggered, this, &TFCalc::ClearHistory);
    connect(hideAction_, &QAction::triggered, this, &QWidget::hide);
    // A new decimals count reformats the result and the history from the stored values.
    connect(decimals_, &QSpinBox::valueChanged, this, [this] {
        ShowResult();
        RebuildHistory();
    });
    connect(historyView_, &QListView::activated, this, &TFCalc::RecallHistory);
    // Focus is tracked across the whole application to find the paste target.
    connect(qApp, &QApplication::focusChanged, this, &TFCalc::OnFocusChanged);

    Retranslate();
    resize(340, 300);
}

TFCalc::~TFCalc() {
    // QWidget's destructor moves the focus, which would call OnFocusChanged
    // on a half-destroyed window.
    disconnect(qApp, nullptr, this, nullptr);
}

void TFCalc::SetResolver(NameResolver* names) { eval_->SetResolver(names); }

// The stored copy always keeps zeroAsBlank off; the shown texts are redrawn in the new format.
void TFCalc::SetNumberFormat(const NumberFormat& fmt) {
    fmt_ = fmt;
    fmt_.zeroAsBlank = false;
    eval_->SetNumberFormat(fmt_);
    ShowResult();
    RebuildHistory();
}

// Null returns to the calculator's own dialog prompt.
void TFCalc::SetPrompt(UserPrompt* prompt) { eval_->SetPrompt(prompt ? prompt : ownPrompt_.get()); }

void TFCalc::SetDecimals(int decimals) { decimals_->setValue(decimals); }
int TFCalc::Decimals() const { return decimals_->value(); }

void TFCalc::Retranslate() {
    setWindowTitle(T("Калькулятор", "Калькулятор"));
    exprLabel_->setText(T("&Вираз:", "&Выражение:"));
    evalButton_->setToolTip(T("Обчислити (Enter)", "Вычислить (Enter)"));
    resultLabel_->setText(T("Результат:", "Результат:"));
    decimalsLabel_->setText(T("&Знаків після коми:", "&Знаков после запятой:"));
    historyLabel_->setText(T("&Історія:", "&История:"));
    pasteButton_->setText(T("Вст&авити", "Вст&авить"));
    pasteButton_->setToolTip(T("Вставити результат у поле попереднього вікна (Ctrl+Enter, F9)",
                               "Вставить результат в поле предыдущего окна (Ctrl+Enter, F9)"));
    clearButton_->setText(T("О&чистити історію", "О&чистить историю"));
    evalAction_->setText(T("Обчислити", "Вычислить"));
    pasteAction_->setText(T("Вставити результат", "Вставить результат"));
    clearAction_->setText(T("Очистити історію", "Очистить историю"));
    hideAction_->setText(T("Сховати", "Скрыть"));
    // The evaluator's messages follow the interface language.
    eval_->SetLanguage(UiLanguage());
}

void TFCalc::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QWidget::changeEvent(event);
}

// Grouped text is shown; ungrouped text, without the thousands separator, is what gets pasted.
QString TFCalc::Format(double v, bool grouped) const {
    NumberFormat f = fmt_;
    if (!grouped) f.thousandsSeparator = '\0';
    return QString::fromStdString(NumberText(v, decimals_->value(), f));
}

QString TFCalc::ResultText() const { return hasResult_ ? Format(value_, true) : QString(); }
QString TFCalc::PasteText() const { return hasResult_ ? Format(value_, false) : QString(); }

QStringList TFCalc::History() const { return history_->stringList(); }

void TFCalc::SetStatus(const QString& text, bool error) {
    status_->setText(text);
    status_->setStyleSheet(error ? "color: #b00000;" : QString());
}

void TFCalc::Evaluate() { Calculate(expr_->text()); }

bool TFCalc::Calculate(const QString& line) {
    // A line passed from outside is first shown in the field so that field and result agree.
    if (expr_->text() != line) expr_->setText(line);
    const QString text = line.trimmed();
    // Blank input changes nothing and leaves the previous result in place.
    if (text.isEmpty()) return false;
    eval_->SetLanguage(UiLanguage());
    const double v = eval_->EvalNumber(text.toStdString());
    // On error the result is dropped and hasResult_ cleared, so pasting is refused until a new
    // success.
    if (eval_->LastError()) {
        hasResult_ = false;
        result_->clear();
        const Lang lang = UiLanguage();
        SetStatus(QString::fromUtf8(Pick(lang, "помилка розрахунку: ", "ошибка расчета: ").data()) +
                      QString::fromUtf8(CalcErrorText(eval_->LastErrorKind(), lang).data()),
                  true);
        return false;
    }
    hasResult_ = true;
    value_ = v;
    // The history keeps the trimmed text and the raw double, and is formatted when rebuilt.
    entries_.push_back({text, v});
    if (entries_.size() > static_cast<std::size_t>(kHistoryLimit)) entries_.erase(entries_.begin());
    ShowResult();
    RebuildHistory();
    historyView_->scrollToBottom();
    SetStatus({}, false);
    // Selecting the expression lets the next typing replace it.
    expr_->selectAll();
    return true;
}

void TFCalc::ShowResult() { result_->setText(ResultText()); }

void TFCalc::RebuildHistory() {
    QStringList lines;
    for (const Entry& e : entries_) lines << e.expression + " = " + Format(e.value, true);
    history_->setStringList(lines);
}

void TFCalc::RecallHistory(const QModelIndex& index) {
    // Rows beyond the entries are ignored.
    if (!index.isValid() || index.row() >= static_cast<int>(entries_.size())) return;
    const Entry& e = entries_[static_cast<std::size_t>(index.row())];
    expr_->setText(e.expression);
    // A recalled entry becomes the current result without being evaluated again.
    hasResult_ = true;
    value_ = e.value;
    ShowResult();
    expr_->setFocus();
}

void TFCalc::ClearHistory() {
    entries_.clear();
    RebuildHistory();
}

// Remembers the last field of another window that the user worked in. An
// editor opened inside a grid stands for the grid: it is gone by the time
// the user comes back, while the grid's current cell stays.
void TFCalc::OnFocusChanged(QWidget*, QWidget* now) {
    // Focus moving into the calculator, or to nothing, keeps the previous target.
    if (!now || now->window() == this) return;
    // Walks up to the window boundary; the first item-view ancestor becomes the target.
    for (QWidget* w = now; w; w = w->parentWidget()) {
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            target_ = view;
            return;
        }
        if (w->isWindow()) break;
    }
    // Otherwise only a writable line edit is taken; any other widget leaves the target unchanged.
    if (auto* edit = qobject_cast<QLineEdit*>(now); edit && !edit->isReadOnly()) target_ = edit;
}

bool TFCalc::PasteResult() {
    if (!hasResult_) {
        SetStatus(T("Спочатку обчисліть вираз", "Сначала вычислите выражение"), true);
        return false;
    }
    QWidget* target = target_;
    // A target that is gone or hidden refuses the paste.
    if (!target || !target->isVisible()) {
        SetStatus(T("Немає поля, куди вставити результат", "Нет поля, куда вставить результат"), true);
        return false;
    }
    const QString text = PasteText();
    if (auto* edit = qobject_cast<QLineEdit*>(target)) {
        if (edit->isReadOnly() || !edit->isEnabled()) {
            SetStatus(T("Поле не редагується", "Поле не редактируется"), true);
            return false;
        }
        // insert puts the text at the cursor, replacing any selection.
        edit->insert(text);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(target)) {
        const QModelIndex index = view->currentIndex();
        QAbstractItemModel* model = view->model();
        // The current cell must be valid and editable, and the model must accept the text through
        // EditRole.
        if (!model || !index.isValid() || !(model->flags(index) & Qt::ItemIsEditable) ||
            !model->setData(index, text, Qt::EditRole)) {
            SetStatus(T("Клітинка не редагується", "Ячейка не редактируется"), true);
            return false;
        }
    } else {
        // Any other kind of target fails without a status message.
        return false;
    }
    SetStatus(T("Вставлено: ", "Вставлено: ") + text, false);
    // Focus goes back to the target so the user can go on typing there.
    target->window()->activateWindow();
    target->setFocus();
    return true;
}

} // namespace srw::ui
