/*
 * A dialog over a ParameterForm. AddQuestion appends a question to the form and adds a labelled
 * input, filled with the form's initial text and shaped by the question's kind. The dialog filters
 * its inputs' key presses, so Enter walks down the list and accepts on the last input. On accept
 * the typed texts go to form_.Answers, which either returns the answers, kept in answers_, or
 * names the input that failed; that input gets focus beside the message. AskParameters builds and
 * runs such a dialog for a question list. AskRepQuestions maps RepQuestion records onto it and
 * writes the answers back.
 */
#include "documents/ui/TFUF.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "storage/ui/UiText.h"

namespace srw::ui {

namespace {
// This is the minimum width of a text question's input.
constexpr int kTextWidth = 164;
} // namespace

TFUF::TFUF(QWidget* parent, NumberFormat format) : QDialog(parent), form_(format) {
    setObjectName(QStringLiteral("TFUF"));
    instruction_ = new QLabel(this);
    instruction_->setWordWrap(true);
    // The grid gets its parent when the main layout adds it below.
    grid_ = new QGridLayout;
    grid_->setVerticalSpacing(2);
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("Error"));
    error_->setStyleSheet(QStringLiteral("color: #a00000"));
    error_->setWordWrap(true);
    error_->hide();
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &TFUF::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &TFUF::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instruction_);
    layout->addLayout(grid_);
    layout->addWidget(error_);
    layout->addStretch(1);
    layout->addWidget(buttons_);
    retranslate();
}

void TFUF::AddQuestion(const ParameterQuestion& question) {
    form_.AddQuestion(question);
    // The new input's index is the form's last question, so inputs_ stays paired with
    // form_.questions(). retranslate and accept rely on that pairing. Object names count from
    // zero: E0, E1 and so on.
    const std::size_t i = form_.size() - 1;
    auto* label = new QLabel(QString::fromStdString(question.text), this);
    auto* input = new QLineEdit(this);
    input->setObjectName(QStringLiteral("E") + QString::number(i));
    input->setText(QString::fromStdString(form_.InitialText(i)));
    switch (ParameterForm::KindOf(question.type)) {
    case ParameterForm::Kind::Date:
        input->setPlaceholderText(T("дд.мм.рррр", "дд.мм.гггг"));
        // A date input takes at most as many characters as its placeholder pattern has.
        input->setMaxLength(10);
        break;
    case ParameterForm::Kind::Number:
        input->setAlignment(Qt::AlignRight);
        break;
    case ParameterForm::Kind::Text:
        input->setMinimumWidth(kTextWidth);
        break;
    }
    label->setBuddy(input);
    // The dialog filters this input's keys, so Enter moves on instead of pressing a button.
    input->installEventFilter(this);
    // Typing hides a shown error message.
    connect(input, &QLineEdit::textChanged, error_, &QWidget::hide);
    const int row = static_cast<int>(i);
    grid_->addWidget(label, row, 0);
    grid_->addWidget(input, row, 1);
    inputs_.push_back(input);
}

QString TFUF::Answers() const {
    // The result is empty after a cancel, or when OK never succeeded.
    return answers_ ? QString::fromStdString(ParameterForm::AnswerLines(*answers_)) : QString();
}

bool TFUF::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter in input i focuses input i+1 and selects its text; in the last input it calls
        // accept. Either way the key is consumed. With three inputs, Enter in E0 goes to E1, and
        // in E2 it accepts. Other keys and other objects go to QDialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (std::size_t i = 0; i < inputs_.size(); ++i) {
                if (inputs_[i] != watched) continue;
                if (i + 1 < inputs_.size()) {
                    inputs_[i + 1]->setFocus();
                    inputs_[i + 1]->selectAll();
                } else {
                    accept();
                }
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFUF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each time the dialog shows, the first input gets focus with its text selected for
    // overtyping.
    if (!inputs_.empty()) {
        inputs_.front()->setFocus();
        inputs_.front()->selectAll();
    }
}

void TFUF::accept() {
    std::vector<std::string> typed;
    typed.reserve(inputs_.size());
    for (const QLineEdit* input : inputs_) typed.push_back(input->text().toStdString());
    std::size_t bad = 0;
    std::string message;
    // On failure the form reports the index of the failing answer in bad, which indexes inputs_
    // directly since it holds one input per question. answers_ changes only on success.
    auto answers = form_.Answers(typed, UiLanguage(), &bad, &message);
    if (!answers) {
        error_->setText(QString::fromStdString(message));
        error_->show();
        inputs_[bad]->setFocus();
        inputs_[bad]->selectAll();
        return;
    }
    answers_ = std::move(answers);
    QDialog::accept();
}

void TFUF::reject() {
    // Clearing it makes answers() and Answers() report a cancel even after an earlier successful
    // OK.
    answers_.reset();
    QDialog::reject();
}

void TFUF::retranslate() {
    // The program shows these two in Russian whatever the language.
    if (windowTitle().isEmpty()) setWindowTitle(QStringLiteral("Параметры"));
    instruction_->setText(QStringLiteral("Введите параметры запроса и нажмите кнопку OK"));
    buttons_->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(T("Скасувати", "Отмена"));
    // Date inputs get their placeholder again in the new language.
    for (std::size_t i = 0; i < inputs_.size(); ++i)
        if (ParameterForm::KindOf(form_.questions()[i].type) == ParameterForm::Kind::Date)
            inputs_[i]->setPlaceholderText(T("дд.мм.рррр", "дд.мм.гггг"));
}

void TFUF::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

std::optional<ParameterAnswers> AskParameters(QWidget* parent, const QString& title,
                                              const std::vector<ParameterQuestion>& questions, NumberFormat format) {
    // An empty question list returns an empty answer set without showing anything.
    if (questions.empty()) return ParameterAnswers{};
    TFUF dialog(parent, format);
    // This replaces the default title set at construction. retranslate leaves a non-empty title
    // alone, so it survives language changes.
    if (!title.isEmpty()) dialog.setWindowTitle(title);
    for (const ParameterQuestion& q : questions) dialog.AddQuestion(q);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Accepted is reached only after accept has stored the answers.
    return dialog.answers();
}

} // namespace srw::ui

namespace srw::ui {

// Each RepQuestion becomes a ParameterQuestion with its type letter as a one-character string.
// Answers are copied back by position from each entry's second member, up to the shorter of the
// two lists. On cancel nothing is written.
bool AskRepQuestions(QWidget* parent, std::vector<RepQuestion>& questions, NumberFormat format) {
    std::vector<ParameterQuestion> asked;
    asked.reserve(questions.size());
    for (const RepQuestion& q : questions)
        asked.push_back({q.name, q.question, q.defaultValue, std::string(1, q.type)});
    const auto answers = AskParameters(parent, {}, asked, format);
    if (!answers) return false;
    for (std::size_t i = 0; i < questions.size() && i < answers->size(); ++i) questions[i].answer = (*answers)[i].second;
    return true;
}

} // namespace srw::ui
