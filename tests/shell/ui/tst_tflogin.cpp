// The login window: OK only with a name, the focus where the typing goes,
// a refused login told and the window rejected, an accepted one kept.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <filesystem>
#include <random>

#include "ledger/UserRegistry.h"
#include "shell/UsersTable.h"
#include "shell/ui/TFLogin.h"
#include "storage/common/UserPrompt.h"
#include "storage/ui/UiText.h"

using namespace srw;
using namespace srw::ui;
namespace fs = std::filesystem;

class TestTFLogin : public QObject {
    Q_OBJECT

private slots:
    void init() {
        SetUiLanguage(Lang::Russian);
        std::random_device rd;
        // Two random numbers give each test its own folder under the system temporary directory.
        dir = fs::temp_directory_path() / ("srw_tflogin_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
        QVERIFY(UsersTable::Create(dir / "users.dbf", Lang::Russian));
        // The only user is stored as "olga", with the full name "Ольга" and the password "Пароль"
        // in exactly that case.
        QVERIFY(UsersTable::AddUser(dir / "users.dbf", UserRecord{0, "olga", "", "Ольга", "", ""}, "Пароль",
                                    Lang::Russian));
    }
    void cleanup() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of cleanup.
        fs::remove_all(dir, ec);
    }

    void okNeedsANameAndTheFocusGoesToThePassword() {
        ScriptedPrompt prompt;
        int checks = 0;
        // Counts every check; the count must stay at 0 throughout this test, so the default
        // LoginOutcome it returns is not relied on.
        auto check = [&](const std::string&, const std::string&) {
            ++checks;
            return LoginOutcome{};
        };
        TFLogin empty({}, QString(), check, prompt);
        empty.show();
        QVERIFY(QTest::qWaitForWindowActive(&empty));
        QVERIFY(!empty.okButton()->isEnabled());
        // An editable combo box may hand the focus to its line edit, so either one counts.
        QVERIFY(QApplication::focusWidget() == empty.nameBox() ||
                QApplication::focusWidget() == empty.nameBox()->lineEdit());
        QTest::keyClick(empty.passwordEdit(), Qt::Key_Return);  // Enter without a name checks nothing
        QCOMPARE(checks, 0);
        QVERIFY(empty.isVisible());
        QTest::keyClicks(empty.nameBox()->lineEdit(), QStringLiteral("olga"));
        QVERIFY(empty.okButton()->isEnabled());
        empty.nameBox()->lineEdit()->clear();
        QVERIFY(!empty.okButton()->isEnabled());

        TFLogin preset({QStringLiteral("olga"), QStringLiteral("ivan")}, QStringLiteral("olga"), check, prompt);
        preset.show();
        QVERIFY(QTest::qWaitForWindowActive(&preset));
        QCOMPARE(preset.nameBox()->count(), 2);
        QCOMPARE(preset.nameBox()->currentText(), QStringLiteral("olga"));
        QVERIFY(preset.okButton()->isEnabled());
        // With a name already chosen, the focus starts in the password field.
        QCOMPARE(QApplication::focusWidget(), preset.passwordEdit());
        QCOMPARE(preset.passwordEdit()->echoMode(), QLineEdit::Password);
        QTest::keyClick(preset.passwordEdit(), Qt::Key_Escape);
        QCOMPARE(preset.result(), int(QDialog::Rejected));
        QCOMPARE(checks, 0);
    }

    void rightPasswordIsAcceptedAndWrongOneRefused() {
        const std::string folder = dir.string();
        auto check = [&](const std::string& nick, const std::string& password) {
            return Login::Check(folder, nick, password, Lang::Russian);
        };
        ScriptedPrompt prompt;
        // "OLGA" differs in case from the stored "olga"; the accepted login below shows that the
        // name is matched regardless of case.
        TFLogin wrong({}, QStringLiteral("OLGA"), check, prompt);
        wrong.show();
        QVERIFY(QTest::qWaitForWindowActive(&wrong));
        wrong.passwordEdit()->insert(QStringLiteral("пароль"));  // typed: keyClicks knows only ASCII
        QTest::keyClick(wrong.passwordEdit(), Qt::Key_Return);
        // The password differs from the stored one only in the case of its first letter and is
        // refused, so passwords are compared with case.
        QCOMPARE(wrong.result(), int(QDialog::Rejected));
        QVERIFY(!wrong.outcome().ok);
        QCOMPARE(prompt.messages(), 1);  // told why, then the program ends

        TFLogin right({}, QStringLiteral("OLGA"), check, prompt);
        right.show();
        QVERIFY(QTest::qWaitForWindowActive(&right));
        right.passwordEdit()->insert(QStringLiteral("Пароль"));
        right.okButton()->click();
        QCOMPARE(right.result(), int(QDialog::Accepted));
        QVERIFY(right.outcome().ok);
        // The outcome carries the name as it was typed and the full name from the users table.
        QCOMPARE(right.outcome().user.nick, std::string("OLGA"));
        QCOMPARE(right.outcome().user.name, std::string("Ольга"));
        QVERIFY(right.passwordEdit()->text().isEmpty());  // the password does not stay in the window
    }

private:
    fs::path dir;
};

QTEST_MAIN(TestTFLogin)
#include "tst_tflogin.moc"
