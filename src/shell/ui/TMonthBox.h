#pragma once
// The month selector: a drop-down of the twelve month names (nominative, in
// the interface language) showing all twelve rows; month = row + 1. The
// names follow the language at once when it changes.

#include <QComboBox>

namespace srw::ui {

class TMonthBox : public QComboBox {
    Q_OBJECT
public:
    explicit TMonthBox(QWidget* parent = nullptr);

    int month() const { return currentIndex() + 1; }
    void setMonth(int month);
    // Fill the names of the language in force and select the current
    // calendar month.
    void fillNames();

signals:
    void monthChosen(int month);

protected:
    void changeEvent(QEvent* event) override;

private:
    void relabel();
};

} // namespace srw::ui
