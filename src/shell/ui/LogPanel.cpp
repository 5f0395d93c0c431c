/*
 * Dock panel with three tabs over today's work log: the grid, who is working now, and the day's
 * statistics. refresh reads the tail of the log file in folder_ and keeps today's lines. It
 * rebuilds all three tabs from that list, at one moment taken from clock_. Relabel sets every
 * caption and asks the grid model to re-read its headers.
 */
#include "shell/ui/LogPanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "shell/FileWorkLog.h"
#include "shell/LogStatistics.h"
#include "shell/WhoIsWorking.h"
#include "shell/ui/LogGridModel.h"
#include "storage/ui/UiText.h"

namespace srw::ui {

namespace {

QPlainTextEdit* ReadOnlyText(QWidget* parent, const QString& name) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    return edit;
}

} // namespace

// clock_ gives the current time; the default reads the system clock.
LogPanel::LogPanel(QWidget* parent) : QDockWidget(parent), clock_([] { return std::time(nullptr); }) {
    setObjectName(QStringLiteral("LogPanel"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    pages_ = new QTabWidget(body);
    pages_->setObjectName(QStringLiteral("LogPages"));

    grid_ = new QTableView(pages_);
    grid_->setObjectName(QStringLiteral("LogGrid"));
    // The grid owns the model, so both are deleted together.
    model_ = new LogGridModel(grid_);
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    working_ = ReadOnlyText(pages_, QStringLiteral("WorkingNow"));
    statistics_ = ReadOnlyText(pages_, QStringLiteral("Statistics"));
    // The tab order sets the indexes 0, 1 and 2 that Relabel uses.
    pages_->addTab(grid_, QString());
    pages_->addTab(working_, QString());
    pages_->addTab(statistics_, QString());
    layout->addWidget(pages_);

    auto* buttons = new QHBoxLayout;
    refresh_ = new QPushButton(body);
    refresh_->setObjectName(QStringLiteral("LogRefresh"));
    refresh_->setShortcut(QKeySequence(QKeySequence::Refresh));
    buttons->addWidget(refresh_);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    setWidget(body);
    connect(refresh_, &QPushButton::clicked, this, &LogPanel::refresh);
    Relabel();
}

void LogPanel::Relabel() {
    setWindowTitle(T("протокол роботи", "протокол работы"));
    pages_->setTabText(0, T("протокол", "протокол"));
    pages_->setTabText(1, T("працюють зараз", "работают сейчас"));
    pages_->setTabText(2, T("статистика", "статистика"));
    refresh_->setText(T("&оновити", "&обновить"));
    model_->relabel();
}

void LogPanel::refresh() {
    // One reading of the clock serves both the today filter and the statistics, so they agree even
    // across midnight.
    const std::time_t now = clock_();
    const LogTime nowTime = LogTime::FromTime(now);
    const std::string tail = FileWorkLog(folder_).ReadTail();
    const std::vector<LogEntry> today = WhoIsWorking::TodayEntries(tail, nowTime.date);

    model_->setRows(WhoIsWorking::GridRows(today));
    // Columns are sized after the new rows are in, so the widths fit the current text.
    grid_->resizeColumnsToContents();
    // Scrolls to the newest line, which comes last in log order.
    if (model_->rowCount() > 0) grid_->scrollToBottom();

    QStringList lines;
    for (const std::string& line : WhoIsWorking::WorkingNow(today)) lines << QString::fromStdString(line);
    working_->setPlainText(lines.join(QLatin1Char('\n')));

    const std::string stats =
        LogStatistics::Text(LogStatistics::Compute(today, nowTime), nowTime.date, UiLanguage());
    // Any carriage returns in the statistics text are dropped, so only line feeds break the lines
    // in the editor.
    statistics_->setPlainText(QString::fromStdString(stats).remove(QLatin1Char('\r')));
}

void LogPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        Relabel();
        // The statistics are text in the language they were made in.
        if (isVisible()) refresh();
    }
    QDockWidget::changeEvent(event);
}

} // namespace srw::ui
