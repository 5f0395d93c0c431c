/*
 * Builds the frameless login dialog and runs one login with it. The dialog hands the trimmed name
 * and the password to the Check its caller gave and keeps the outcome. It then closes as accepted
 * or rejected according to that outcome. RunLogin fills the names from the registry and runs the
 * dialog modally. It remembers the name only after an accepted, successful check.
 */
#include "shell/ui/TFLogin.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ledger/UserRegistry.h"
#include "storage/common/UserPrompt.h"
#include "storage/ui/UiText.h"

namespace srw::ui {

TFLogin::TFLogin(const QStringList& names, const QString& lastName, Check check, UserPrompt& prompt, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), check_(std::move(check)), prompt_(prompt) {
    setObjectName(QStringLiteral("TFLogin"));
    setMinimumSize(140, 80);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    nameLabel_ = new QLabel(this);
    passwordLabel_ = new QLabel(this);
    names_ = new QComboBox(this);
    names_->setObjectName(QStringLiteral("UserNick"));
    names_->setEditable(true);
    // A typed name is checked but never added to the list.
    names_->setInsertPolicy(QComboBox::NoInsert);
    names_->addItems(names);
    names_->setEditText(lastName);
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("Password"));
    password_->setEchoMode(QLineEdit::Password);
    nameLabel_->setBuddy(names_);
    passwordLabel_->setBuddy(password_);
    grid->addWidget(nameLabel_, 0, 0);
    grid->addWidget(names_, 0, 1);
    grid->addWidget(passwordLabel_, 1, 0);
    grid->addWidget(password_, 1, 1);
    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(this);
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(ok_, &QPushButton::clicked, this, &TFLogin::accept);
    connect(cancel_, &QPushButton::clicked, this, &TFLogin::reject);
    // Enter goes straight to accept, whose test of the OK button keeps an empty name from reaching
    // the check.
    connect(password_, &QLineEdit::returnPressed, this, &TFLogin::accept);
    connect(names_, &QComboBox::activated, this, [this] { password_->setFocus(); });
    // Each edit of the name re-evaluates whether OK may be pressed.
    connect(names_, &QComboBox::editTextChanged, this, [this] { UpdateOk(); });
    Relabel();
    UpdateOk();
    // A preset name of spaces only counts as none, so the focus then starts on the name.
    if (!lastName.trimmed().isEmpty()) password_->setFocus();
    else names_->setFocus();
}

void TFLogin::Relabel() {
    setWindowTitle(T("Вхід", "Вход"));
    nameLabel_->setText(T("&Ім'я", "&Имя"));
    passwordLabel_->setText(T("&Пароль", "&Пароль"));
    ok_->setText(QStringLiteral("OK"));
    cancel_->setText(T("Відмова", "Отказ"));
}

void TFLogin::UpdateOk() { ok_->setEnabled(!names_->currentText().trimmed().isEmpty()); }

void TFLogin::accept() {
    if (!ok_->isEnabled()) return;  // Enter with no name: nothing to check yet
    // The name is trimmed before the check, so " ivan " and "ivan" are the same user; the password
    // is passed as typed.
    outcome_ = check_(names_->currentText().trimmed().toStdString(), password_->text().toStdString());
    // Cleared right after the check, whether it passed or not.
    password_->clear();
    if (!outcome_.ok) {
        prompt_.Message(MessageKind::Error, outcome_.message);
        // A refusal ends the dialog as rejected rather than leaving it open for another try;
        // outcome() then holds the refusal.
        QDialog::reject();
        return;
    }
    QDialog::accept();
}

void TFLogin::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Relabel();
    QDialog::changeEvent(event);
}

bool RunLogin(const std::string& folder, Lang lang, UserPrompt& prompt, UserRegistry& registry, LoginOutcome& out) {
    QStringList names;
    for (const std::string& n : registry.KnownNicks()) names << QString::fromStdString(n);
    TFLogin dialog(names, QString::fromStdString(registry.LastNick()),
                   [&](const std::string& nick, const std::string& password) {
                       return Login::Check(folder, nick, password, lang);
                   },
                   prompt);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    out = dialog.outcome();
    // Both tests are needed: a cancelled dialog leaves the outcome as it was before any check, and
    // a refused check rejects with ok false.
    if (!accepted || !out.ok) return false;
    // Remembering the name is a convenience; a registry that cannot be
    // written does not stop the work.
    registry.RememberNick(out.user.nick);
    return true;
}

} // namespace srw::ui
