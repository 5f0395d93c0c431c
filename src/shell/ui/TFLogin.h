#pragma once
// `TFLogin`: the small login window shown before the main window when the
// current folder has a users table. A list of the names that logged in here
// before (preset to the last one) and a password field shown as asterisks;
// with a name preset the focus starts in the password. Enter in the
// password accepts, Escape cancels, choosing a name moves to the password.
// "OK" is enabled only with a name typed.
//
// Accepting asks the check (Login::Check in the program); a refusal is
// told through the prompt and closes the window as rejected - the program
// then ends, as it does when the window is cancelled.

#include <QDialog>

#include <functional>
#include <string>

#include "shell/Login.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace srw {
class UserPrompt;
class UserRegistry;
}

namespace srw::ui {

class TFLogin : public QDialog {
    Q_OBJECT
public:
    using Check = std::function<LoginOutcome(const std::string& nick, const std::string& password)>;

    TFLogin(const QStringList& names, const QString& lastName, Check check, UserPrompt& prompt,
            QWidget* parent = nullptr);

    const LoginOutcome& outcome() const { return outcome_; }
    QComboBox* nameBox() const { return names_; }
    QLineEdit* passwordEdit() const { return password_; }
    QPushButton* okButton() const { return ok_; }

    void accept() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void Relabel();
    void UpdateOk();

    Check check_;
    UserPrompt& prompt_;
    LoginOutcome outcome_;
    QLabel* nameLabel_ = nullptr;
    QLabel* passwordLabel_ = nullptr;
    QComboBox* names_ = nullptr;
    QLineEdit* password_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// The whole login of an interactive start: the window with the names of
// `registry`, the check against the users table of `folder`, and on success
// the name remembered. False when the login was refused or cancelled.
bool RunLogin(const std::string& folder, Lang lang, UserPrompt& prompt, UserRegistry& registry, LoginOutcome& out);

} // namespace srw::ui
