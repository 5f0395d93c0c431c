/*
 * Forwards the four report operations of ReportWindow to a plain widget by calling its slots of
 * the same names through Qt's meta-object system. ReportOf then finds the report interface of any
 * child window, whichever of the two kinds it is.
 */
#include "shell/ui/SlotReportWindow.h"

#include <QMetaObject>
#include <QWidget>

namespace srw::ui {

// Parented to the report widget, so the adapter goes when the widget goes and is among its direct
// children for ReportOf.
SlotReportWindow::SlotReportWindow(QWidget* report, SettingsPage page)
    : QObject(report), report_(report), page_(page) {
    setObjectName(QStringLiteral("ReportInterface"));
}

void SlotReportWindow::reread() {
    // report_ is a QPointer, so a widget already destroyed turns each call into nothing.
    if (report_) QMetaObject::invokeMethod(report_, "reread");
}

void SlotReportWindow::workingPeriodChanged(const WorkingPeriod& period) {
    if (report_)
        QMetaObject::invokeMethod(report_, "workingPeriodChanged", Q_ARG(int, period.year()),
                                  Q_ARG(int, period.month()));
}

void SlotReportWindow::copyToClipboard() {
    if (report_) QMetaObject::invokeMethod(report_, "copyToClipboard");
}

void SlotReportWindow::print() {
    if (report_) QMetaObject::invokeMethod(report_, "print");
}

ReportWindow* ReportOf(QWidget* window) {
    if (!window) return nullptr;
    // A window that derives from ReportWindow comes first; otherwise only an adapter that is a
    // direct child counts, and one attached deeper is not found.
    if (auto* report = dynamic_cast<ReportWindow*>(window)) return report;
    return window->findChild<SlotReportWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace srw::ui
