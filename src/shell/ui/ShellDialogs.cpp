/*
 * Implements the main window's small modal dialogs and commands as free functions. Each builds a
 * QMessageBox, a PasswordPanel or the settings dialog on the stack, runs it with exec and acts on
 * the answer through Session, SessionRights or Options. Password checks and changes go only
 * through Options methods, and failures come back as a Result whose message is shown in a warning
 * box. TileChildren is the one function that arranges windows instead of asking anything.
 */
#include "shell/ui/ShellDialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QCoreApplication>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include "ledger/Options.h"
#include "ledger/ui/TFOption.h"
#include "shell/Session.h"
#include "shell/StartupFiles.h"
#include "shell/ui/QtPrompt.h"
#include "storage/ui/UiText.h"

namespace srw::ui {

namespace {

// A modal box with only an OK button and the program's title.
void Tell(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QStringLiteral("Сальдор"), text, QMessageBox::Ok, parent);
    box.exec();
}

// Picks the text in the interface language and turns its "\r" breaks into line breaks through
// DisplayText.
QString Lines(const char* uk, const char* ru) { return QtPrompt::DisplayText(T(uk, ru).toStdString()); }

// A one-field password panel; "ok" is enabled only when something is typed.
class PasswordPanel : public QDialog {
public:
    PasswordPanel(QWidget* parent, const QString& prompt) : QDialog(parent) {
        setObjectName(QStringLiteral("PasswPnl"));
        setWindowTitle(QStringLiteral("Сальдор"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(prompt, this));
        edit = new QLineEdit(this);
        edit->setEchoMode(QLineEdit::Password);
        layout->addWidget(edit);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Cancel)->setText(T("відмова", "отказ"));
        QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
        ok->setText(QStringLiteral("ok"));
        ok->setEnabled(false);
        // The OK button can be clicked only while the field is not empty.
        connect(edit, &QLineEdit::textChanged, ok, [ok](const QString& t) { ok->setEnabled(!t.isEmpty()); });
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }
    // Left public so callers can read the password after exec returns Accepted.
    QLineEdit* edit;
};

} // namespace

void TileChildren(QMdiArea* area, Qt::Orientation stack) {
    QList<QMdiSubWindow*> windows;
    // Minimized and hidden windows keep their place and take no share of the area.
    for (QMdiSubWindow* w : area->subWindowList())
        if (!w->isMinimized() && w->isVisible()) windows.append(w);
    if (windows.isEmpty()) return;
    const QRect r = area->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = windows[i];
        // Restored first so that the geometry set below is what the window ends up with.
        if (w->isMaximized()) w->showNormal();
        if (stack == Qt::Vertical) {
            const int h = r.height() / n;
            // The last window takes the remainder: a height of 100 and three windows give 33, 33
            // and 34.
            w->setGeometry(0, i * h, r.width(), i == n - 1 ? r.height() - i * h : h);
        } else {
            const int wd = r.width() / n;
            // The same split, across the width.
            w->setGeometry(i * wd, 0, i == n - 1 ? r.width() - i * wd : wd, r.height());
        }
    }
}

void ShowAboutBox(QWidget* parent) {
    Tell(parent, QMessageBox::Information,
         QStringLiteral("Сальдор\n") + T("Версія ", "Версия ") + QString::fromLatin1(kProgramVersion));
}

void ShowDeveloperBox(QWidget* parent, Session& session, const Options* options) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Сальдор"),
                    QStringLiteral("Сальдор ") + QString::fromLatin1(kProgramVersion) + QStringLiteral("\n\n") +
                        T("Бухгалтерська програма подвійного запису.", "Бухгалтерская программа двойной записи."),
                    QMessageBox::Ok, parent);
    QPushButton* admin = nullptr;
    // An administrator is not offered the button again.
    if (!session.rights.administrator())
        admin = box.addButton(T("режим адміністратора...", "режим администратора..."), QMessageBox::ActionRole);
    // With a second button a message box has no escape button of its own.
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    // Closing the box or clicking OK leaves with nothing done.
    if (!admin || box.clickedButton() != admin) return;
    // Without options, or with no administrator password set, administrator mode stays closed.
    if (!options || !options->HasAdminPassword()) {
        Tell(parent, QMessageBox::Warning,
             T("Пароль адміністратора не встановлено: режим адміністратора закрито.",
               "Пароль администратора не установлен: режим администратора закрыт."));
        return;
    }
    PasswordPanel panel(parent, T("пароль адміністратора", "пароль администратора"));
    if (panel.exec() != QDialog::Accepted) return;
    // The password is checked through the lambda over Options, and the result is reported only on
    // failure.
    Result r = session.rights.EnterAdministrator(
        [options](std::string_view p) { return options->CheckAdminPassword(p); }, panel.edit->text().toStdString(),
        session.lang);
    if (!r) Tell(parent, QMessageBox::Warning, QString::fromStdString(r.message()));
}

void ShowUserInfoBox(QWidget* parent, const Session& session, const Options* options) {
    QString text;
    // Nick and name head the text only when a nick is set.
    if (!session.user.nick.empty()) text += QString::fromStdString(session.user.nick + "  " + session.user.name) + "\n\n";
    const SessionRights& rights = session.rights;
    // Rights are checked from the highest down, so the first that holds names the role.
    if (rights.administrator())
        text += T("найбільші права (Адміністратор)", "максимальные права (Администратор)");
    else if (rights.chiefAccountant())
        text += T("доступ до всіх функцій (Головний бухгалтер)", "доступны все функции (Главный Бухгалтер)");
    else if (rights.mayEnterData())
        text += T("ввод даних та звіти (Бухгалтер)", "ввод данных и просмотр отчетов (Бухгалтер)");
    else
        text += T("без прав вводу даних", "только для просмотра данных");
    // The line for the program's variant appears only when there are options; the workshop version
    // takes precedence over OldPlan.
    if (options) {
        text += QStringLiteral("\n");
        if (options->WorkshopVersion())
            text += T("з полем цеху в проводках", "с полем цеха в проводках");
        else if (options->GetBool("OldPlan"))
            text += T("сумісна з \"Сальдор-I\" (DOS)", "совместимая с \"Сальдор-I\" (DOS)");
        else
            text += T("стандартна", "стандартная");
    }
    Tell(parent, QMessageBox::Information, text);
}

void RunInternetClient(QWidget* parent) {
    // Looked for beside the program, not in the data folder: every
    // workstation may write the shared data folder, so a program found there
    // could have been put there by anyone.
    const std::filesystem::path program =
        FindFileNoCase(QCoreApplication::applicationDirPath().toStdString(), "SRWINET.EXE");
    // A missing file (an empty path) and a failed start both end in the same warning.
    if (program.empty() || !QProcess::startDetached(QString::fromStdString(program.string()), {})) {
        Tell(parent, QMessageBox::Warning,
             T("Не знайдено клієнтську програму ", "Отсутствует программа интернет-клиента ") +
                 QStringLiteral("SRWINET.EXE"));
    }
}

bool AskWorkstationPassword(QWidget* parent, const Options& options) {
    PasswordPanel panel(parent, T("введіть пароль", "введите пароль"));
    // Loops until the password is right or the user cancels; each wrong try warns, then selects
    // the text so the next typing replaces it.
    for (;;) {
        if (panel.exec() != QDialog::Accepted) return false;
        if (options.CheckWorkstationPassword(panel.edit->text().toStdString())) return true;
        Tell(parent, QMessageBox::Warning,
             Lines("Пароль введено невірно!\r\rперевірте регистр літер та раскладку\rклавіатури і спробуйте ще",
                   "Пароль введен неправильно!\r\rпроверьте регистр букв и раскладку\rклавиатуры и повторите ввод"));
        panel.edit->selectAll();
        panel.edit->setFocus();
    }
}

void ChangeWorkstationPassword(QWidget* parent, Options& options) {
    // The old password is asked only when one is set, and a wrong one ends the change with a
    // warning.
    if (options.HasWorkstationPassword()) {
        PasswordPanel old(parent, T("введіть старий пароль", "введите старый пароль"));
        if (old.exec() != QDialog::Accepted) return;
        if (!options.CheckWorkstationPassword(old.edit->text().toStdString())) {
            Tell(parent, QMessageBox::Warning,
                 Lines("Пароль введено невірно!\r\rУ Вас немає права змінити\rдіючий пароль!",
                       "Пароль введен неправильно!\r\rУ Вас нет прав изменить\rтекущий пароль!"));
            return;
        }
    }
    QDialog panel(parent);
    panel.setObjectName(QStringLiteral("PasswPnl2"));
    panel.setWindowTitle(QStringLiteral("Сальдор"));
    auto* form = new QFormLayout(&panel);
    auto* first = new QLineEdit(&panel);
    auto* second = new QLineEdit(&panel);
    first->setEchoMode(QLineEdit::Password);
    second->setEchoMode(QLineEdit::Password);
    second->setEnabled(false);
    // Any edit of the first field empties the confirmation and disables it while the first field
    // is empty, so the confirmation is always typed after the final new password.
    QObject::connect(first, &QLineEdit::textChanged, second, [second](const QString& t) {
        second->clear();
        second->setEnabled(!t.isEmpty());
    });
    form->addRow(T("новий пароль", "новый пароль"), first);
    form->addRow(T("підтвердження", "подтверждение"), second);
    auto* buttons = new QDialogButtonBox(&panel);
    QPushButton* accept = buttons->addButton(T("прийняти", "принять"), QDialogButtonBox::AcceptRole);
    buttons->addButton(T("відмова", "отказ"), QDialogButtonBox::RejectRole);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &panel, &QDialog::reject);
    // A mismatch keeps the dialog open and selects the confirmation for retyping; only a match
    // accepts.
    QObject::connect(accept, &QPushButton::clicked, &panel, [&] {
        if (first->text() != second->text()) {
            Tell(&panel, QMessageBox::Warning,
                 Lines("Ви помилились при підтвердженні пароля!\rВведіть пароль ще раз",
                       "Вы неправильно ввели пароль в окне подтверждения!\r                Повторите ввод пароля"));
            second->selectAll();
            second->setFocus();
            return;
        }
        panel.accept();
    });
    if (panel.exec() != QDialog::Accepted) return;
    // Saved only after the dialog is accepted; a failed save is shown with its message.
    Result r = options.SetWorkstationPassword(first->text().toStdString());
    if (!r) Tell(parent, QMessageBox::Warning, QString::fromStdString(r.message()));
}

bool RunSettingsDialog(QWidget* parent, Options& options, SettingsPage page, bool adminMode,
                       std::function<Result(const Options&)> check) {
    TFOption dialog(options, parent);
    dialog.SetAdminMode(adminMode);
    dialog.SetSaveCheck(std::move(check));
    // Returns what ShowPage returns; the mode and the check are set before the page is shown.
    return dialog.ShowPage(page);
}

} // namespace srw::ui
