#pragma once
// The window "закрытие и открытие месяцев" (`TFCloseMnth`): twelve check
// boxes, one per month of the working year, ticked for the closed months.
//
// What it shows. Without file A of the year there is nothing to close: the
// error "Необходимо вначале рассчитать Главную Книгу!" is told and the
// window shows no boxes. Otherwise the panel MPanel holds the boxes CB1 ..
// CB12 (left 28, top 18·m − 2) as file A says when the window is (re)loaded.
//
// Rights. The boxes and the button "сохранить" are enabled only for the
// chief accountant or in administrator mode; anyone else sees the set and a
// line saying why it cannot be changed. ClsMnth checks the rights again
// when saving, so the window is never the only guard.
//
// Keys: Enter saves ("сохранить", the default button), Esc leaves without
// writing ("выход"); the boxes are reached with Tab and toggled with Space.

#include <QDialog>
#include <array>

#include "balances/ClosedMonths.h"
#include "balances/ClsMnth.h"
#include "storage/common/UserPrompt.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace srw::ui {

class TFCloseMnth : public QDialog {
    Q_OBJECT
public:
    // `cls` and `prompt` must outlive the window; messages go to `prompt`
    // in the interface language in force.
    TFCloseMnth(const ClsMnth& cls, UserPrompt& prompt, QWidget* parent = nullptr);

    // Reads file A again and rebuilds the boxes; false when it is missing.
    bool Reload();
    // The set the boxes show now.
    ClosedMonths Ticked() const;

    void accept() override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Retranslate();
    void ApplyRights();

    const ClsMnth& cls_;
    Lang lang_;
    UserPrompt& prompt_;
    ClosedMonths shown_;
    bool haveFile_ = false;
    QLabel* explanation_ = nullptr;
    QLabel* hint_ = nullptr;
    QLabel* rights_ = nullptr;
    QFrame* panel_ = nullptr;
    std::array<QCheckBox*, 12> boxes_{};
    QPushButton* ok_ = nullptr;
    QPushButton* exit_ = nullptr;
};

} // namespace srw::ui
