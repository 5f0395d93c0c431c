#pragma once
// What the main window asks of a child window that shows data of the working
// period. A report, journal or document window derives from QWidget and from
// this interface; the main window finds it with dynamic_cast on the active
// child (tool-bar print, copy, recalculate, settings) or on every child
// (working month changed).

#include "ledger/SettingsTable.h"
#include "shell/WorkingPeriod.h"

namespace srw::ui {

class ReportWindow {
public:
    virtual ~ReportWindow() = default;
    // Read the data again ("пересчитать" of the tool bar).
    virtual void reread() = 0;
    // The working month or year changed: show the new period.
    virtual void workingPeriodChanged(const WorkingPeriod& period) = 0;
    // The whole report to the clipboard as tab-separated text.
    virtual void copyToClipboard() = 0;
    // Print through the print preview.
    virtual void print() = 0;
    // The page of the settings dialog that fits this window (the general
    // page when none does) and what to do after the dialog was accepted.
    virtual SettingsPage settingsPage() const { return SettingsPage::General; }
    virtual void settingsChanged() { reread(); }
};

} // namespace srw::ui
