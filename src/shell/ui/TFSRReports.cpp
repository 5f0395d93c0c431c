// The main window's report commands: the turnover balance sheet, the
// balance, and printing by a template. Kept apart from TFSR.cpp, which owns
// the frame itself.

#include <QDate>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <string>

#include "documents/ui/TFUF.h"
#include "ledger/Chart.h"
#include "ledger/Options.h"
#include "reports/ui/TFOborot.h"
#include "reports/ui/TFQBalans.h"
#include "shell/ProductionCalendar.h"
#include "shell/ui/QtClipboard.h"
#include "shell/ui/QtPrompt.h"
#include "shell/ui/SlotReportWindow.h"
#include "shell/ui/TFSR.h"
#include "templates/ui/TemplateRunner.h"

namespace srw::ui {

void TFSR::OpenTurnover() {
    if (!options_) return;
    // A window whose frame was closed is on its way out (deleted later):
    // a new one is made rather than the closing one shown again.
    TFOborot* existing = TFOborot::Existing();
    auto* existingFrame = existing ? qobject_cast<QMdiSubWindow*>(existing->parentWidget()) : nullptr;
    if (existing && existingFrame && mdi_->subWindowList().contains(existingFrame)) {
        mdi_->setActiveSubWindow(existingFrame);
        existing->showMonth(session_.period.month());
        return;
    }
    if (chartYear_ != session_.period.year()) LoadChart();
    auto* window = new TFOborot(*chart_, *options_, *prompt_, *clipboard_, folder_, session_.period.year());
    window->setAdminMode(session_.rights.administrator());
    new SlotReportWindow(window, SettingsPage::Synthetic);
    addChild(window);
    window->showMonth(session_.period.month());
}

void TFSR::OpenBalance(int mode) {
    if (!options_) return;
    auto* window = qobject_cast<TFQBalans*>(balanceWindow_.data());
    // As for the turnover sheet: a closed window is not shown again.
    if (window && !mdi_->subWindowList().contains(qobject_cast<QMdiSubWindow*>(window->parentWidget())))
        window = nullptr;
    if (!window) {
        if (chartYear_ != session_.period.year()) LoadChart();
        window = new TFQBalans(*chart_, *options_, *prompt_, *clipboard_, folder_, session_.period.year());
        new SlotReportWindow(window, SettingsPage::Synthetic);
        balanceWindow_ = window;
        addChild(window);
    } else if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        mdi_->setActiveSubWindow(frame);
    }
    // A menu command makes its kind the setting; the tool button shows the
    // kind the setting holds.
    if (mode >= 0) options_->Set("BalansMode", std::to_string(mode));
    window->setMode(options_->GetInt("BalansMode", 0));
    window->showMonth(session_.period.month());
}

void TFSR::RunTemplate() {
    if (!options_) return;
    TemplateRunSetup setup;
    setup.options = options_;
    setup.currentFolder = folder_;
    setup.year = session_.period.year();
    setup.month = session_.period.month();
    const QDate today = QDate::currentDate();
    setup.day = (today.year() == setup.year && today.month() == setup.month) ? today.day() : 1;
    const std::string calendarFolder = Options::ResolveFolder(options_->CalendarFolder(), folder_);
    setup.productionDays = [calendarFolder](int year, int month) -> std::optional<ProductionDayCounts> {
        ProductionCalendar calendar(calendarFolder);
        calendar.Load();
        const CalendarDayCount counts = calendar.CalendarDayCounts(year, month);
        return ProductionDayCounts{counts.ckds, counts.ckdr};
    };
    setup.askAll = [this](std::vector<RepQuestion>& questions) { return AskRepQuestions(this, questions); };
    ChooseAndRunTemplate(this, setup);
}

} // namespace srw::ui
