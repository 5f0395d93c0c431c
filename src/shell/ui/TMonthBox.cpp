/*
 * A combo box of the twelve months in which row = month - 1. Rows are labelled with MonthName in
 * the interface language. monthChosen is emitted only when the user picks a row.
 */
#include "shell/ui/TMonthBox.h"

#include <QDate>
#include <QEvent>
#include <QSignalBlocker>

#include "storage/common/Dates.h"
#include "storage/ui/UiText.h"

namespace srw::ui {

TMonthBox::TMonthBox(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("MonthBox1"));
    setMaxVisibleItems(12);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    fillNames();
    // activated fires only on user choice, not on setCurrentIndex, so setMonth never emits
    // monthChosen.
    connect(this, &QComboBox::activated, this, [this](int row) { emit monthChosen(row + 1); });
}

void TMonthBox::fillNames() {
    {
        // Blocks signals while clearing and refilling, so no index changes are emitted.
        const QSignalBlocker block(this);
        clear();
        for (int m = 1; m <= 12; ++m) addItem(QString());
    }
    relabel();
    setMonth(QDate::currentDate().month());
}

void TMonthBox::relabel() {
    const Lang lang = UiLanguage();
    for (int m = 1; m <= 12 && m <= count(); ++m)
        setItemText(m - 1, QString::fromStdString(MonthName(m, lang, false)));
}

void TMonthBox::setMonth(int month) {
    // Out-of-range months leave the selection as it was.
    if (month < 1 || month > 12) return;
    const QSignalBlocker block(this);
    setCurrentIndex(month - 1);
}

void TMonthBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) relabel();
    QComboBox::changeEvent(event);
}

} // namespace srw::ui
