/*
 * Implements the prompt dialog. One window serves text, number and choice questions by showing
 * either the line edit or the combo box, whichever the last ask method chose. Each ask method
 * fills its widget first and then calls setMode, which records the mode, sets the question and
 * moves the focus. accept checks the input for the current mode and, on failure, shows the red
 * error label and keeps the dialog open. Callers read the answer through text, number or choice.
 */
#include "shell/ui/TFZapros.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "storage/common/NumberText.h"
#include "storage/ui/UiText.h"

namespace srw::ui {

TFZapros::TFZapros(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFZapros"));
    setWindowTitle(QStringLiteral("Запрос"));
    question_ = new QLabel(this);
    question_->setWordWrap(true);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("Edit"));
    list_ = new QComboBox(this);
    list_->setObjectName(QStringLiteral("List"));
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("Error"));
    error_->setStyleSheet(QStringLiteral("color: #a00000"));
    error_->hide();
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &TFZapros::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &TFZapros::reject);
    // Any edit hides a stale error, so the message only ever describes the text that was rejected.
    connect(edit_, &QLineEdit::textChanged, error_, &QWidget::hide);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question_);
    layout->addWidget(edit_);
    layout->addWidget(list_);
    layout->addWidget(error_);
    layout->addWidget(buttons_);
    question_->setBuddy(edit_);
    // Starts in text mode with no question, so the combo box stays hidden until askChoice is
    // called.
    setMode(Mode::Text, {});
    retranslate();
}

void TFZapros::setMode(Mode mode, const QString& question) {
    mode_ = mode;
    question_->setText(question);
    edit_->setVisible(mode != Mode::Choice);
    list_->setVisible(mode == Mode::Choice);
    error_->hide();
    if (mode == Mode::Choice) list_->setFocus();
    else edit_->setFocus();
}

void TFZapros::askText(const QString& question, const QString& value) {
    edit_->setText(value);
    edit_->selectAll();
    setMode(Mode::Text, question);
}

void TFZapros::askNumber(const QString& question, double value, const NumberFormat& format) {
    format_ = format;
    number_ = value;
    // Shown with up to 15 significant digits, so 0.1 appears as 0.1 rather than a long expansion.
    // The user may retype it in any form ParseNumber accepts with format_.
    edit_->setText(QString::number(value, 'g', 15));
    edit_->selectAll();
    setMode(Mode::Number, question);
}

void TFZapros::askChoice(const QString& question, const QStringList& items, int current) {
    list_->clear();
    list_->addItems(items);
    // An empty list gets index -1, which accept refuses as "nothing chosen". Otherwise current is
    // clamped into range: current 7 with 3 items selects row 2.
    list_->setCurrentIndex(items.isEmpty() ? -1 : std::clamp(current, 0, static_cast<int>(items.size()) - 1));
    setMode(Mode::Choice, question);
}

// In text and number mode this is the raw field text, even for a number that failed to parse.
QString TFZapros::text() const { return mode_ == Mode::Choice ? list_->currentText() : edit_->text(); }
int TFZapros::choice() const { return mode_ == Mode::Choice ? list_->currentIndex() : -1; }

void TFZapros::accept() {
    if (mode_ == Mode::Number) {
        // On failure number_ keeps its previous value, and the text is selected so the user can
        // retype it.
        auto n = ParseNumber(edit_->text().toStdString(), format_);
        if (!n) {
            error_->setText(T("Це не число: ", "Это не число: ") + edit_->text());
            error_->show();
            edit_->selectAll();
            edit_->setFocus();
            return;
        }
        number_ = *n;
    } else if (mode_ == Mode::Choice && list_->currentIndex() < 0) {
        error_->setText(T("Нічого не вибрано", "Ничего не выбрано"));
        error_->show();
        return;
    }
    QDialog::accept();
}

void TFZapros::retranslate() {
    buttons_->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(T("Скасувати", "Отмена"));
}

void TFZapros::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

} // namespace srw::ui
