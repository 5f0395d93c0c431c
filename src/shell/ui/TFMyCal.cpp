/*
 * Drives the calendar window over a ProductionCalendar loaded from one folder. Choosing a day
 * first saves the previous day's note if it was edited. It then loads the new day's holiday flag
 * and note. Toggling the flag saves the whole calendar at once and repaints the month's marks and
 * counts. noteDay_ records which day the note editor belongs to, so every path that changes the
 * day, the folder, or closes the window calls saveNote first. The year file is written only by
 * command, and only once a file name function was given.
 */
#include "shell/ui/TFMyCal.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include "storage/ui/UiText.h"

namespace srw::ui {

namespace {
ProductionCalendar::Day DayOf(const QDate& d) { return {d.year(), d.month(), d.day()}; }
} // namespace

TFMyCal::TFMyCal(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("TFMyCal"));
    grid_ = new QCalendarWidget(this);
    grid_->setFirstDayOfWeek(Qt::Monday);
    grid_->setGridVisible(true);
    holiday_ = new QCheckBox(this);
    holiday_->setObjectName(QStringLiteral("Holiday"));
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("Summary"));
    noteLabel_ = new QLabel(this);
    note_ = new QPlainTextEdit(this);
    note_->setObjectName(QStringLiteral("Note"));
    noteLabel_->setBuddy(note_);
    writeYear_ = new QPushButton(this);
    writeYear_->setObjectName(QStringLiteral("WriteYear"));
    // Hidden until setYearFile gives a file name function.
    writeYear_->hide();
    written_ = new QLabel(this);
    written_->setObjectName(QStringLiteral("Written"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addWidget(summary_);
    layout->addWidget(holiday_);
    layout->addWidget(writeYear_);
    layout->addWidget(written_);
    layout->addWidget(noteLabel_);
    layout->addWidget(note_);

    connect(grid_, &QCalendarWidget::selectionChanged, this, &TFMyCal::dayChosen);
    connect(grid_, &QCalendarWidget::currentPageChanged, this, [this] {
        markMonth();
        updateSummary();
    });
    connect(holiday_, &QCheckBox::toggled, this, &TFMyCal::holidayToggled);
    connect(writeYear_, &QPushButton::clicked, this, &TFMyCal::writeYearFile);
    retranslate();
    // noteDay_ is still invalid here, so this first dayChosen writes no note.
    showDate(QDate::currentDate());
}

void TFMyCal::setFolder(const std::filesystem::path& folder) {
    // The pending note belongs to the old folder's calendar, so it is saved before calendar_ is
    // replaced.
    saveNote();
    calendar_ = ProductionCalendar(folder);
    calendar_.Load();
    // With noteDay_ cleared, the saveNote inside dayChosen has no day to write to in the new
    // calendar.
    noteDay_ = {};
    markMonth();
    dayChosen();
}

void TFMyCal::showDate(const QDate& date) {
    grid_->setSelectedDate(date);
    // dayChosen is called directly so the day's holiday flag and note load even when the selection
    // itself did not change.
    grid_->setCurrentPage(date.year(), date.month());
    dayChosen();
}

void TFMyCal::setYearFile(std::function<std::string(int)> fileOfYear) {
    fileOfYear_ = std::move(fileOfYear);
    writeYear_->setVisible(static_cast<bool>(fileOfYear_));
}

bool TFMyCal::writeYearFile() {
    if (!fileOfYear_) return false;
    // The year of the month page on screen, which need not be the year of the selected day.
    const int year = grid_->yearShown();
    const std::string file = fileOfYear_(year);
    std::error_code ec;
    // An existing file is replaced only after Yes; when the existence test fails, ec is set and
    // exists gives false, so the file is written without asking.
    if (std::filesystem::exists(file, ec) &&
        QMessageBox::question(this, QStringLiteral("Сальдор"),
                              T("Файл %1 вже є. Замінити його нормами з календаря?",
                                "Файл %1 уже есть. Заменить его нормами из календаря?")
                                  .arg(QString::fromStdString(file))) != QMessageBox::Yes)
        return false;
    const Result r = calendar_.WriteYearFile(file, year, UiLanguage());
    if (!r) {
        QMessageBox::warning(this, QStringLiteral("Сальдор"), QString::fromStdString(r.message()));
        return false;
    }
    // The label keeps the last file written, so the user sees where the norms went.
    written_->setText(T("записано: ", "записано: ") + QString::fromStdString(file));
    return true;
}

void TFMyCal::dayChosen() {
    saveNote();
    const QDate d = grid_->selectedDate();
    {
        // Blocked so that setting the flag for a new day does not run holidayToggled, which would
        // save the calendar.
        const QSignalBlocker block(holiday_);
        holiday_->setChecked(calendar_.IsHoliday(DayOf(d)));
    }
    note_->setPlainText(QString::fromStdString(calendar_.Note(DayOf(d))));
    // Marked unmodified after loading, so saveNote writes back only text the user edited.
    note_->document()->setModified(false);
    noteDay_ = d;
    updateSummary();
}

void TFMyCal::holidayToggled(bool on) {
    calendar_.SetHoliday(DayOf(grid_->selectedDate()), on);
    // Each toggle saves the whole calendar at once; on failure the change stays in memory and a
    // warning is shown.
    Result r = calendar_.Save(UiLanguage());
    if (!r) QMessageBox::warning(this, QStringLiteral("Сальдор"), QString::fromStdString(r.message()));
    markMonth();
    updateSummary();
}

void TFMyCal::saveNote() {
    // Nothing is saved before a day is set or when the text was not edited.
    if (!noteDay_.isValid() || !note_->document()->isModified()) return;
    Result r = calendar_.SetNote(DayOf(noteDay_), note_->toPlainText().toStdString(), UiLanguage());
    if (!r) QMessageBox::warning(this, QStringLiteral("Сальдор"), QString::fromStdString(r.message()));
    // Cleared in either case, so one edit is written at most once.
    note_->document()->setModified(false);
}

void TFMyCal::markMonth() {
    grid_->setDateTextFormat(QDate(), QTextCharFormat());  // clears every mark
    QTextCharFormat red;
    red.setForeground(Qt::red);
    red.setFontWeight(QFont::Bold);
    // Every holiday in the calendar is marked, not only those of the month shown.
    for (const auto& d : calendar_.holidays()) grid_->setDateTextFormat(QDate(d.year, d.month, d.day), red);
}

QString TFMyCal::summary() const { return summary_->text(); }

void TFMyCal::updateSummary() {
    const int y = grid_->yearShown();
    const int m = grid_->monthShown();
    // The three counts are for the month page shown, taken from the calendar with its holidays.
    summary_->setText(T("календарних днів: %1, робочих днів: %2, робочих годин: %3",
                        "календарных дней: %1, рабочих дней: %2, рабочих часов: %3")
                          .arg(calendar_.CalendarDays(y, m))
                          .arg(calendar_.WorkingDays(y, m))
                          .arg(calendar_.WorkingHours(y, m)));
}

void TFMyCal::retranslate() {
    setWindowTitle(T("календар", "календарь"));
    holiday_->setText(T("&святковий день", "&праздничный день"));
    noteLabel_->setText(T("&нотатки дня:", "&заметки дня:"));
    writeYear_->setText(T("записати норми &року", "записать нормы &года"));
    updateSummary();
}

void TFMyCal::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

// Closing saves a pending note; the window is only hidden, and TFSR closes it this way at exit.
void TFMyCal::closeEvent(QCloseEvent* event) {
    saveNote();
    event->accept();
}

} // namespace srw::ui
