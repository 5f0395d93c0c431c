#pragma once
// The calendar window: a month at a time, with the holidays marked, the day
// counts of the month (calendar days, working days, working hours) and the
// note of the chosen day. Holidays are saved as soon as they are changed,
// a note when another day is chosen or the window closes.

#include <QDate>
#include <QWidget>

#include <filesystem>

#include "shell/ProductionCalendar.h"

class QCalendarWidget;
class QCheckBox;
class QLabel;
class QPlainTextEdit;

namespace srw::ui {

class TFMyCal : public QWidget {
    Q_OBJECT
public:
    explicit TFMyCal(QWidget* parent = nullptr);

    // The calendar folder (setting "календарь"); reads its holidays.
    void setFolder(const std::filesystem::path& folder);
    const ProductionCalendar& calendar() const { return calendar_; }
    void showDate(const QDate& date);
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
    QPlainTextEdit* note_;
    QDate noteDay_;
};

} // namespace srw::ui
