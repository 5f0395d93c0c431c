#pragma once
// The calendar window: a month at a time, with the holidays marked, the day
// counts of the month (calendar days, working days, working hours) and the
// note of the chosen day. Holidays are saved as soon as they are changed,
// a note when another day is chosen or the window closes. The year's
// working days and hours go to the calendar file that templates read only
// on request ("записати норми року"): that file may hold norms typed by
// hand, so it is never rewritten behind the user's back.

#include <QDate>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>

#include "shell/ProductionCalendar.h"

class QCalendarWidget;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace srw::ui {

class TFMyCal : public QWidget {
    Q_OBJECT
public:
    explicit TFMyCal(QWidget* parent = nullptr);

    // The calendar folder (setting "календарь"); reads its holidays.
    void setFolder(const std::filesystem::path& folder);
    const ProductionCalendar& calendar() const { return calendar_; }
    void showDate(const QDate& date);
    // Where the calendar file of a year lives; the command that writes it
    // is offered only once this is set.
    void setYearFile(std::function<std::string(int year)> fileOfYear);
    // Writes the working days and hours of the year shown; false (after a
    // message) when it could not, or the user kept an existing file.
    bool writeYearFile();
    QString summary() const;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void retranslate();
    void dayChosen();
    void holidayToggled(bool on);
    void saveNote();
    void markMonth();
    void updateSummary();

    ProductionCalendar calendar_;
    QCalendarWidget* grid_;
    QCheckBox* holiday_;
    QLabel* summary_;
    QLabel* noteLabel_;
    QPushButton* writeYear_;
    QLabel* written_;
    std::function<std::string(int)> fileOfYear_;
    QPlainTextEdit* note_;
    QDate noteDay_;
};

} // namespace srw::ui
