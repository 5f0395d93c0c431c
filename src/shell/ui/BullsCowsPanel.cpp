/*
 * Dialog for the bulls-and-cows game built around one BullsAndCows object. The constructor builds
 * the widgets and starts a game seeded from the clock. The check button or Enter passes the typed
 * text to guess, which scores it, appends a history line and reports a win. "New game" replaces
 * the game and clears the history and the message. Captions are set again on each language change.
 */
#include "shell/ui/BullsCowsPanel.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "storage/ui/UiText.h"

namespace srw::ui {

BullsCowsPanel::BullsCowsPanel(QWidget* parent)
    : QDialog(parent), game_(static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch())) {
    setObjectName(QStringLiteral("BullsCowsPanel"));
    rules_ = new QLabel(this);
    rules_->setWordWrap(true);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("Guess"));
    edit_->setMaxLength(4);
    // Only digits are accepted, up to four. Shorter or repeated-digit entries still reach guess,
    // where the game decides.
    edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), edit_));
    check_ = new QPushButton(this);
    // As the default button, check_ is clicked when Enter is pressed in the dialog.
    check_->setDefault(true);
    again_ = new QPushButton(this);
    list_ = new QListWidget(this);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("Message"));

    auto* row = new QHBoxLayout;
    row->addWidget(edit_);
    row->addWidget(check_);
    row->addWidget(again_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rules_);
    layout->addLayout(row);
    layout->addWidget(list_);
    layout->addWidget(message_);
    connect(check_, &QPushButton::clicked, this, [this] { guess(edit_->text()); });
    connect(again_, &QPushButton::clicked, this, &BullsCowsPanel::newGame);
    retranslate();
}

// Clears the history and message so earlier guesses do not carry over to the new game's attempt
// count.
void BullsCowsPanel::setGame(const BullsAndCows& game) {
    game_ = game;
    list_->clear();
    message_->clear();
}

void BullsCowsPanel::newGame() {
    setGame(BullsAndCows(static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch())));
    edit_->setFocus();
}

void BullsCowsPanel::guess(const QString& text) {
    // Once the game is solved, further clicks do nothing until a new game.
    if (game_.solved()) return;
    const auto score = game_.Guess(text.toStdString());
    // The guess stays selected, so typing the next one replaces it.
    edit_->selectAll();
    // When the game returns no score, only a message is shown; no attempt line is added.
    if (!score) {
        message_->setText(T("Потрібно чотири різні цифри", "Нужно четыре разные цифры"));
        return;
    }
    // attempts() is read after Guess, so the first scored line is numbered 1.
    list_->addItem(T("%1: %2 - биків %3, корів %4", "%1: %2 - быков %3, коров %4")
                       .arg(game_.attempts())
                       .arg(text)
                       .arg(score->bulls)
                       .arg(score->cows));
    list_->scrollToBottom();
    // The message is cleared after an unsolved scored guess, which removes an earlier error text.
    message_->setText(game_.solved() ? T("Вгадано за %1 спроб(и)!", "Угадано за %1 попыток(и)!").arg(game_.attempts())
                                     : QString());
}

// The texts of the history lines, as they appear on screen, in guess order.
QStringList BullsCowsPanel::history() const {
    QStringList out;
    for (int i = 0; i < list_->count(); ++i) out << list_->item(i)->text();
    return out;
}

QString BullsCowsPanel::message() const { return message_->text(); }

// Only the title, rules and buttons are retranslated. History lines and the current message keep
// the language they were written in.
void BullsCowsPanel::retranslate() {
    setWindowTitle(T("Бики та корови", "Быки и коровы"));
    rules_->setText(T("Вгадайте число з чотирьох різних цифр. Бик - цифра на своєму місці, корова - цифра є, "
                      "але на іншому місці.",
                      "Угадайте число из четырех разных цифр. Бык - цифра на своем месте, корова - цифра есть, "
                      "но на другом месте."));
    check_->setText(T("перевірити", "проверить"));
    again_->setText(T("нова гра", "новая игра"));
}

void BullsCowsPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

} // namespace srw::ui
