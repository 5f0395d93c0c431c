/*
 * Shows the General Ledger recalculation in a frameless progress window while the calculation
 * itself runs on a worker thread. Run starts the worker and spins a local event loop on the GUI
 * thread until the worker posts its quit. It then flushes posted events, hides the window and
 * shows any wrong accounts. Meanwhile the worker's StatusSink and MbCalcObserver calls become
 * queued lambdas through Post, and its questions go through GuiThreadPrompt, which blocks the
 * worker until the GUI thread answers. Recalculate and CheckMB build an MbRun from setup_ and hand
 * the work to Run.
 */
#include "balances/ui/TFMBCalc.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

#include <thread>

#include "balances/ui/TFshError.h"
#include "ledger/Options.h"
#include "storage/common/Dates.h"
#include "storage/ui/HelpTopic.h"
#include "storage/ui/UiText.h"

namespace srw::ui {

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The run's questions, asked on the GUI thread while the worker waits.
class GuiThreadPrompt final : public UserPrompt {
public:
    GuiThreadPrompt(QObject* context, UserPrompt* inner) : context_(context), inner_(inner) {}
    void Message(MessageKind kind, std::string_view text) override {
        // The text is copied first because the lambda captures by reference and may run on the
        // other thread; the blocking call keeps these locals alive until it returns.
        const std::string t(text);
        Call([&] { inner_->Message(kind, t); });
    }
    bool OkCancel(std::string_view text) override {
        bool r = false;
        const std::string t(text);
        Call([&] { r = inner_->OkCancel(t); });
        return r;
    }
    bool YesNo(std::string_view text) override {
        bool r = false;
        const std::string t(text);
        Call([&] { r = inner_->YesNo(t); });
        return r;
    }
    std::optional<std::string> AskValue(std::string_view q, std::string_view d) override {
        std::optional<std::string> r;
        const std::string qs(q), ds(d);
        Call([&] { r = inner_->AskValue(qs, ds); });
        return r;
    }
    // Answered directly on the calling thread, without crossing to the GUI thread.
    bool Interactive() const override { return inner_ && inner_->Interactive(); }

private:
    template <class F>
    void Call(F f) {
        if (!inner_) return;
        // A blocking queued call from the object's own thread would deadlock, so a call already on
        // the GUI thread runs inline; a null inner prompt leaves every answer at the caller's
        // default (false or no value).
        if (QThread::currentThread() == context_->thread()) f();
        else QMetaObject::invokeMethod(context_, f, Qt::BlockingQueuedConnection);
    }
    QObject* context_;
    UserPrompt* inner_;
};

} // namespace

// The stop button, the two shortcut actions and the panel's context menu all end in RequestAbort.
TFMBCalc::TFMBCalc(std::function<MbSetup()> setup, UserPrompt* prompt, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint), setup_(std::move(setup)), prompt_(prompt) {
    setObjectName("TFMBCalc");
    SetHelpTopic(this, "recalc");
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    InfoLabel = new QLabel(Panel1);
    InfoLabel->setObjectName("Info");
    InfoLabel->setWordWrap(true);
    InfoLabel->setMinimumWidth(320);
    InfoTr = new QLabel(Panel1);
    InfoTr->setObjectName("InfoTr");
    InfoSh = new QLabel(Panel1);
    InfoSh->setObjectName("InfoSh");
    // InfoSh gets its own bold font, so it no longer follows the window's font; ApplyFont has to
    // set it again.
    QFont bold = InfoSh->font();
    bold.setBold(true);
    InfoSh->setFont(bold);
    Gauge1 = new QProgressBar(Panel1);
    Gauge1->setObjectName("Gauge1");
    Gauge1->setRange(0, 100);
    SpeedButton2 = new QPushButton(Panel1);
    SpeedButton2->setObjectName("SpeedButton2");
    auto* inner = new QVBoxLayout(Panel1);
    inner->addWidget(InfoLabel);
    inner->addWidget(InfoTr);
    inner->addWidget(InfoSh);
    inner->addWidget(Gauge1);
    inner->addWidget(SpeedButton2, 0, Qt::AlignHCenter);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Panel1);

    N1 = new QAction(this);
    N1->setObjectName("N1");
    N1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    N2 = new QAction(this);
    N2->setObjectName("N2");
    N2->setShortcut(QKeySequence(Qt::Key_F10));
    for (QAction* a : {N1, N2}) {
        // Window context: Ctrl+C and F10 abort only while this window is active.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, [this] { RequestAbort(); });
    }
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(N1);
    PopupMenu1->addAction(N2);
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(Panel1->mapToGlobal(p)); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { RequestAbort(); });
    Relabel();
}

TFMBCalc::~TFMBCalc() = default;

// Every stop control carries the same text in the interface language; this is called again on each
// LanguageChange.
void TFMBCalc::Relabel() {
    const QString stop = T("зупинити", "прервать");
    SpeedButton2->setText(stop);
    N1->setText(stop);
    N2->setText(stop);
}

void TFMBCalc::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Relabel();
    QWidget::changeEvent(event);
}

// This object lives on the GUI thread, so the queued lambda runs there whatever thread calls Post;
// every widget change from the observers goes through here.
void TFMBCalc::Post(std::function<void()> f) { QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection); }

Result TFMBCalc::Run(const Work& work) {
    // Only the caller that flips running_ from false to true goes on; a second Run while one is in
    // progress gets a failed Result at once.
    bool expected = false;
    if (!running_.compare_exchange_strong(expected, true))
        return Result::Fail(T("Головна Книга вже перераховується", "Главная Книга уже пересчитывается").toStdString());
    ClearAbort();
    // Wrong-accounts data of a previous run is dropped so that this run reports only its own.
    wrongMonth_ = 0;
    wrongCodes_.clear();
    wrongEntries_.clear();
    InfoLabel->clear();
    InfoTr->clear();
    InfoSh->clear();
    Gauge1->setValue(0);
    ApplyFont();
    adjustSize();
    // The window is centred on the primary screen only after adjustSize has given it its size.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();

    // With a null prompt_, every question does nothing and returns false or no value.
    GuiThreadPrompt prompt(this, prompt_);
    Result result;
    QEventLoop loop;
    // The worker writes result before it posts the quit, and join below waits for it, so result is
    // complete when it is returned.
    std::thread worker([&] {
        result = work(*this, *this, prompt);
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    // The local loop keeps the GUI running (repaints, the abort button, blocking prompts) until
    // the worker's queued quit arrives.
    loop.exec();
    worker.join();
    QCoreApplication::sendPostedEvents(this);  // the last labels before hiding
    hide();
    running_ = false;
    // Called after hide and after running_ is cleared, so the wrong-accounts window or handler
    // sees no run in progress.
    if (wrongMonth_ != 0) ShowWrongAccounts();
    return result;
}

void TFMBCalc::ApplyFont() {
    // A missing setup or options, an empty or uninstalled family, or a size outside 6..72 leaves
    // the current font untouched; for example, Main_fontPSz 4 is ignored.
    if (!setup_) return;
    const MbSetup s = setup_();
    if (!s.options) return;
    // As the main window does: a Windows family that is not installed keeps
    // the desktop's font (the character set Main_FontPcs has no meaning here).
    const QString family = QString::fromStdString(s.options->Get("Main_fontP"));
    const int size = s.options->GetInt("Main_fontPSz", 8);
    if (family.isEmpty() || !QFontDatabase::hasFamily(family) || size < 6 || size > 72) return;
    QFont font(family, size);
    setFont(font);
    font.setBold(true);
    InfoSh->setFont(font);
}

void TFMBCalc::ShowWrongAccounts() {
    // "/" and the default NumberFormat stand when there is no setup or no options.
    std::string separator = "/";
    NumberFormat numbers;
    if (setup_) {
        const MbSetup s = setup_();
        if (s.options) {
            separator = s.options->AccountSeparator();
            numbers = s.options->Numbers();
        }
    }
    // The stored vectors are moved into the list and wrongMonth_ is reset, so the data is handed
    // on only once.
    WrongTranList list(wrongMonth_, std::move(wrongEntries_), std::move(wrongCodes_), separator, numbers);
    wrongMonth_ = 0;
    // An installed handler replaces the modal window entirely.
    if (wrongHandler_) {
        wrongHandler_(list);
        return;
    }
    // No clipboard is passed, so the window copies to the system clipboard.
    TFshError window(std::move(list), nullptr, parentWidget());
    window.setFindErrors(findErrors_);
    window.exec();
}

// The sink passed in is ignored; the worker reports to this window instead.
Result TFMBCalc::Recalculate(int year, int fromMonth, int toMonth, StatusSink&) {
    return Run([&](StatusSink& sink, MbCalcObserver& observer, UserPrompt& prompt) {
        // This runs on the worker thread, so setup_ is called from there; the prompt put into the
        // setup is the thread-crossing one that Run supplies.
        MbSetup s = setup_();
        s.prompt = &prompt;
        MbRun run;
        if (Result r = MbRun::Prepare(s, year, toMonth, &sink, run); !r) return r;
        run.Env().observer = &observer;
        return run.Calc().RecalcMonths(fromMonth, toMonth);
    });
}

// Prepared on the calling thread, with the window itself as sink and prompt_ used unwrapped.
bool TFMBCalc::CheckMB(int year, int month) {
    MbSetup s = setup_();
    s.prompt = prompt_;
    MbRun run;
    if (!MbRun::Prepare(s, year, month, this, run)) return false;
    const int from = run.Calc().PlanCheckMB(month);
    // Zero means no recalculation is planned; the result is then true only when the first month
    // still to calculate lies after month, for example 6 for month 5.
    if (from == 0) return run.Calc().FirstMonthToCalc() > month;
    // Otherwise months from..month are recalculated through Run; a failure is reported through
    // prompt_ when there is one, and yields false.
    Result r = Recalculate(year, from, month, *this);
    if (!r && prompt_) prompt_->Message(MessageKind::Error, r.message());
    return r.ok();
}

void TFMBCalc::ShowStatus(std::string_view) {}
void TFMBCalc::ProgressStart(std::string_view, std::int64_t total) {
    // A total of zero or less falls back to 100, so ProgressStep never divides by zero.
    total_ = total > 0 ? total : 100;
    Post([this] { Gauge1->setValue(0); });
}
void TFMBCalc::ProgressStep(std::int64_t n) {
    // Scaled to percent and clamped: total 400 and n 100 give 25, and any n above the total stays
    // at 100.
    const int pos = static_cast<int>(std::clamp<std::int64_t>(n * 100 / total_, 0, 100));
    Post([this, pos] { Gauge1->setValue(pos); });
}
void TFMBCalc::ProgressEnd() {}

void TFMBCalc::Info(std::string_view text) {
    QString t = Q(text);
    // Carriage returns become newlines so that the label breaks its lines.
    t.replace('\r', '\n');
    Post([this, t] { InfoLabel->setText(t); });
}
void TFMBCalc::TransactionsRead(int count) {
    // Zero clears the label instead of showing 0.
    Post([this, count] { InfoTr->setText(count ? QString::number(count) : QString()); });
}
void TFMBCalc::Account(std::string_view code) {
    const QString t = Q(code);
    Post([this, t] { InfoSh->setText(t); });
}
void TFMBCalc::WrongAccounts(int month, const std::vector<AccountCode>& codes,
                             const std::vector<TranEntry>& transactions) {
    // Kept for the wrong-accounts window, shown when the run is over; Run
    // delivers the posted events before it looks.
    const QString label = T("Головна книга за ", "Главная книга за ") +
                          Q(MonthName(month, UiLanguage(), false)) + ":";
    // The vectors are captured by value because the worker's references need not outlive this
    // call; the fields themselves are written only on the GUI thread.
    Post([this, label, month, codes, transactions] {
        InfoSh->setText(label);
        wrongMonth_ = month;
        wrongCodes_ = codes;
        wrongEntries_ = transactions;
    });
}

} // namespace srw::ui
