#pragma once
// TFMBCalc: the General Ledger recalculation window ("расчет Главной
// Книги"). One instance lives for the whole run of the program; it takes
// the font of the settings at every run.
//
// The recalculation runs on a worker thread so that the window (and the
// rest of the program) stays responsive; the window is the run's
// StatusSink and MbCalcObserver: calls from the worker are queued to the
// GUI thread, and the abort button, Ctrl+C and F10 set the sink's atomic
// abort flag, which the run polls before every step and for every account.
// Questions the run must ask (a locked ledger file) are carried to the GUI
// thread and the worker waits for the answer.
//
// While one run is going a second one is refused (the core also refuses
// runs of other workstations through the lock of the year).
//
// When the run met transactions whose accounts have no chart row, the
// wrong-accounts window (TFshError) is shown once the run is over, on the
// GUI thread: after the menu command, "/R", CheckMB and the year end alike.
//
// It is also the program's Recalculator ("/R", "пересчет остатков"):
// register it with RegisterRecalculator after construction.

#include <QWidget>

#include <atomic>
#include <functional>

#include "balances/MbCalcSetup.h"
#include "balances/WrongTranList.h"
#include "shell/Recalculator.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QFrame;
class QAction;
class QMenu;

namespace srw::ui {

class TFMBCalc final : public QWidget, public StatusSink, public MbCalcObserver, public Recalculator {
    Q_OBJECT
public:
    TFMBCalc(std::function<MbSetup()> setup, UserPrompt* prompt, QWidget* parent = nullptr);
    ~TFMBCalc() override;

    // Work run on the worker thread with this window as sink and observer;
    // the prompt it gets is safe to call from there.
    using Work = std::function<Result(StatusSink&, MbCalcObserver&, UserPrompt&)>;
    Result Run(const Work& work);
    bool Running() const { return running_.load(); }

    // Recalculator: months from..to of `year`, the main window's sink unused
    // (this window shows the progress).
    Result Recalculate(int year, int fromMonth, int toMonth, StatusSink& status) override;
    // The check every report makes before it reads ledger figures; true when
    // the ledger is current up to `month` afterwards.
    bool CheckMB(int year, int month);

    // StatusSink (any thread).
    void ShowStatus(std::string_view text) override;
    void ProgressStart(std::string_view text, std::int64_t total) override;
    void ProgressStep(std::int64_t n) override;
    void ProgressEnd() override;
    bool StatusBusy() const override { return running_.load(); }
    // MbCalcObserver (any thread).
    void Info(std::string_view text) override;
    void TransactionsRead(int count) override;
    void Account(std::string_view code) override;
    void WrongAccounts(int month, const std::vector<AccountCode>& codes,
                       const std::vector<TranEntry>& transactions) override;

    // What is done with the transactions of wrong accounts after a run; by
    // default the wrong-accounts window is shown modally.
    void setWrongAccountsHandler(std::function<void(const WrongTranList&)> handler) {
        wrongHandler_ = std::move(handler);
    }
    // The transaction error search the wrong-accounts window opens.
    void setFindErrors(std::function<void(int month)> find) { findErrors_ = std::move(find); }

    QProgressBar* gauge() const { return Gauge1; }
    QLabel* infoLabel() const { return InfoLabel; }
    QPushButton* abortButton() const { return SpeedButton2; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void Relabel();
    void Post(std::function<void()> f);

    void ShowWrongAccounts();
    // The font of the settings (Main_fontP, Main_fontPSz).
    void ApplyFont();

    std::function<MbSetup()> setup_;
    UserPrompt* prompt_;
    std::function<void(const WrongTranList&)> wrongHandler_;
    std::function<void(int)> findErrors_;
    // The last month of the run that met wrong accounts (GUI thread only).
    int wrongMonth_ = 0;
    std::vector<AccountCode> wrongCodes_;
    std::vector<TranEntry> wrongEntries_;
    std::atomic<bool> running_{false};
    std::int64_t total_ = 100;

    QFrame* Panel1;
    QLabel* InfoLabel;  // "Info"
    QLabel* InfoTr;
    QLabel* InfoSh;
    QProgressBar* Gauge1;
    QPushButton* SpeedButton2;
    QAction* N1;
    QAction* N2;
    QMenu* PopupMenu1;
};

} // namespace srw::ui
