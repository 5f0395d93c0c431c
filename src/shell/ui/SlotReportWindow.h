#pragma once
// The report interface for windows of subsystems below the shell.
//
// Report windows of the lower libraries cannot derive from ReportWindow (it
// lives here, above them), so they offer the same operations as public
// slots: reread(), workingPeriodChanged(int year, int month),
// copyToClipboard() and print(). The main window attaches one of these
// adapters as a child object of such a window; ReportOf() then finds the
// interface on either kind of window.

#include <QObject>
#include <QPointer>

#include "shell/ui/ReportWindow.h"

class QWidget;

namespace srw::ui {

class SlotReportWindow final : public QObject, public ReportWindow {
    Q_OBJECT
public:
    // `page` is the settings page the window's settings command opens.
    SlotReportWindow(QWidget* report, SettingsPage page);

    void reread() override;
    void workingPeriodChanged(const WorkingPeriod& period) override;
    void copyToClipboard() override;
    void print() override;
    SettingsPage settingsPage() const override { return page_; }

private:
    QPointer<QWidget> report_;
    SettingsPage page_;
};

// The report interface of a child window: the window itself when it derives
// from ReportWindow, its attached adapter, or nullptr.
ReportWindow* ReportOf(QWidget* window);

} // namespace srw::ui
