/*
 * Exercises the settings dialog TFOption over an Options model. Each key of SettingsTable must
 * appear as a control named after the key and show the model's value, with password fields left
 * empty. Edits stay in the controls until accept, which writes them back, normalises them, emits
 * settingsAccepted and applies the chosen language; reject leaves the model and the UI language as
 * they were. Rights and admin mode decide which pages are shown or editable, and a language switch
 * relabels the open dialog.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "ledger/Options.h"
#include "ledger/ui/TFOption.h"
#include "storage/ui/UiText.h"

using srw::Options;
using srw::SettingKind;
using srw::ui::TFOption;

class TestTFOption : public QObject {
    Q_OBJECT

private slots:
    // Every test starts in Russian because some tests switch the process-wide UI language to
    // Ukrainian and the expected texts below are Russian.
    void init() { srw::ui::SetUiLanguage(srw::Lang::Russian); }

    void everyKeyIsANamedControlWithItsValue() {
        Options opt;
        opt.Set("ConstOrgName", "ТОВ Ромашка");
        opt.Set("cfgRights", "1");
        opt.SetLines("cfgConst", {"А=1", "Б=2"});
        opt.SetBool("WLF", false);
        // ASSERT_OK is the helper at the bottom of this class, not a gtest macro, and it reports a
        // QtTest failure when the Result is not ok.
        ASSERT_OK(opt.SetWorkstationPassword("secret"));
        TFOption dlg(opt);
        dlg.SetAdminMode(true);
        // Each setting is looked up by its key as the object name, and ControlValue reads the
        // control back in the model's string form so it can be compared with Options::Get.
        for (const srw::SettingDef& def : srw::SettingsTable()) {
            const QString key = QString::fromUtf8(def.key.data(), def.key.size());
            QWidget* w = dlg.findChild<QWidget*>(key);
            QVERIFY2(w, qPrintable(key));
            // A password field starts empty with masked echo, whatever hash the model holds.
            if (def.kind == SettingKind::Password) {
                // Never shows the stored hash.
                QVERIFY(qobject_cast<QLineEdit*>(w));
                QCOMPARE(qobject_cast<QLineEdit*>(w)->text(), QString());
                QCOMPARE(qobject_cast<QLineEdit*>(w)->echoMode(), QLineEdit::Password);
                continue;
            }
            QCOMPARE(QString::fromStdString(dlg.ControlValue(def.key)), QString::fromStdString(opt.Get(def.key)));
        }
        QCOMPARE(dlg.findChild<QLineEdit*>("ConstOrgName")->text(), QString("ТОВ Ромашка"));
        QCOMPARE(dlg.findChild<QPlainTextEdit*>("cfgConst")->toPlainText(), QString("А=1\nБ=2"));
        QVERIFY(!dlg.findChild<QCheckBox*>("WLF")->isChecked());
        // The test never sets this key, so the combo shows the value the model already holds for
        // it.
        QCOMPARE(dlg.findChild<QComboBox*>("AnManualVidSaldoKolCombo")->currentIndex(), 3);
    }

    void cancelLeavesTheModelUnchanged() {
        Options opt;
        TFOption dlg(opt);
        dlg.show();
        const auto before = opt.SessionLines();
        dlg.findChild<QLineEdit*>("cfgPathTran")->setText("D:\\DATA\\");
        dlg.findChild<QCheckBox*>("WLF")->setChecked(false);
        // The first button of the RLang group is the Ukrainian choice, as
        // acceptAppliesTheLanguageOfTheSettings shows.
        dlg.findChild<QGroupBox*>("RLang")->findChildren<QAbstractButton*>().at(0)->setChecked(true);
        // Something else changed the model while the dialog was open.
        opt.Set("cfgRights", "0");
        // The model is changed behind the open dialog just before reject, and reject must still
        // leave SessionLines as they were captured before the edits.
        dlg.reject();
        QCOMPARE(opt.SessionLines(), before);
        // Reject also resets the controls from the model, so the typed path is gone.
        QCOMPARE(dlg.findChild<QLineEdit*>("cfgPathTran")->text(), QString());
        // The language button was clicked but never accepted, so the UI language stays Russian.
        QCOMPARE(srw::ui::UiLanguage(), srw::Lang::Russian);
    }

    void okWritesTheEditedValues() {
        Options opt;
        opt.Set("cfgRights", "0");
        TFOption dlg(opt);
        // The spy counts settingsAccepted emissions, and one accept must give exactly one.
        QSignalSpy accepted(&dlg, &TFOption::settingsAccepted);
        dlg.show();
        dlg.findChild<QLineEdit*>("cfgPathTran")->setText("DATA");
        dlg.findChild<QLineEdit*>("cfgViewPrecSum")->setText("12");
        dlg.findChild<QPlainTextEdit*>("cfgJurOp")->setPlainText("1\n2");
        dlg.findChild<QComboBox*>("PrScale")->setCurrentIndex(2);
        dlg.findChild<QLineEdit*>("cfgPB")->setText("новий");
        dlg.accept();
        QCOMPARE(accepted.count(), 1);
        // Accept normalises the folder by adding a trailing backslash, so "DATA" is stored as
        // "DATA\".
        QCOMPARE(opt.TranFolder(), std::string("DATA\\"));
        // The value 12 is brought down to 8, both in the model and in the field.
        QCOMPARE(opt.Get("cfgViewPrecSum"), std::string("8"));
        QCOMPARE(dlg.findChild<QLineEdit*>("cfgViewPrecSum")->text(), QString("8"));
        // Each line of the text box becomes one list entry, so "1\n2" becomes {"1", "2"}.
        QCOMPARE(opt.Lines("cfgJurOp"), (std::vector<std::string>{"1", "2"}));
        QCOMPARE(opt.GetInt("PrScale"), 2);
        // The new workstation password is accepted by the check, and the field is cleared after
        // accept.
        QVERIFY(opt.CheckWorkstationPassword("новий"));
        QCOMPARE(dlg.findChild<QLineEdit*>("cfgPB")->text(), QString());
    }

    void wrongAdminPasswordKeepsTheDialogOpen() {
        Options opt;
        QVERIFY(opt.SetAdminPassword("", "first").ok());
        TFOption dlg(opt);
        dlg.SetAdminMode(true);
        dlg.show();
        dlg.findChild<QLineEdit*>("cfgAdmPB")->setText("second");
        dlg.findChild<QLineEdit*>("cfgAdmPBCurrent")->setText("wrong");
        // A zero-delay timer closes whatever modal box accept opens for the wrong password. It
        // fires only once that box's event loop is running, which lets accept return so the test
        // can go on.
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget()) box->close();
        });
        dlg.accept();
        // With the wrong current password the dialog stays open and the admin password is still
        // "first".
        QVERIFY(dlg.isVisible());
        QVERIFY(opt.CheckAdminPassword("first"));
        // With the right current password entered, the second accept changes the admin password to
        // "second".
        dlg.findChild<QLineEdit*>("cfgAdmPBCurrent")->setText("first");
        dlg.accept();
        QVERIFY(opt.CheckAdminPassword("second"));
    }

    void pagesFollowRights() {
        Options opt;  // view only
        TFOption dlg(opt);
        auto* tabs = dlg.findChild<QTabWidget*>();
        // tabOf returns the index of the tab page that contains the control named key, or -1 if no
        // page does.
        auto tabOf = [&](const char* key) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(dlg.findChild<QWidget*>(key))) return i;
            return -1;
        };
        // Under view-only rights the page with cfgRights is hidden, the pages with the path and
        // the organisation name are disabled, and so is SaveOnDisk.
        QVERIFY(!tabs->isTabVisible(tabOf("cfgRights")));
        QVERIFY(!tabs->widget(tabOf("cfgPathTran"))->isEnabled());
        QVERIFY(!tabs->widget(tabOf("ConstOrgName"))->isEnabled());
        QVERIFY(!dlg.findChild<QWidget*>("SaveOnDisk")->isEnabled());
        // Turning admin mode on in the same open dialog shows and enables those pages.
        dlg.SetAdminMode(true);
        QVERIFY(tabs->isTabVisible(tabOf("cfgRights")));
        QVERIFY(tabs->widget(tabOf("cfgPathTran"))->isEnabled());
    }

    void languageChangeRelabels() {
        Options opt;
        TFOption dlg(opt);
        // The label is found through its buddy, the cfgOkruglSum control, so the test does not
        // depend on the label's own object name.
        QLabel* label = nullptr;
        for (QLabel* l : dlg.findChildren<QLabel*>())
            if (l->buddy() == dlg.findChild<QWidget*>("cfgOkruglSum")) label = l;
        QVERIFY(label);
        QCOMPARE(label->text(), QString("округление сумм до"));
        QCOMPARE(dlg.findChild<QCheckBox*>("WLF")->text(), QString("записывать в протокол"));
        srw::ui::SetUiLanguage(srw::Lang::Ukrainian);
        QCOMPARE(label->text(), QString("округлення сум до"));
        QCOMPARE(dlg.findChild<QCheckBox*>("WLF")->text(), QString("записувати в протокол"));
        // The first tab title is also relabelled.
        QCOMPARE(dlg.findChild<QTabWidget*>()->tabText(0), QString("Аналітика"));
    }

    void acceptAppliesTheLanguageOfTheSettings() {
        Options opt;
        TFOption dlg(opt);
        dlg.show();
        dlg.findChild<QGroupBox*>("RLang")->findChildren<QAbstractButton*>().at(0)->setChecked(true);
        dlg.accept();
        QCOMPARE(opt.Language(), srw::Lang::Ukrainian);
        QCOMPARE(srw::ui::UiLanguage(), srw::Lang::Ukrainian);
        // The language from the settings is applied at once to the open dialog's title.
        QCOMPARE(dlg.windowTitle(), QString("Установки"));
    }

private:
    // This helper lets a test slot check a Result. A failing QVERIFY here returns only from the
    // helper, not from the calling test.
    static void ASSERT_OK(const srw::Result& r) { QVERIFY(r.ok()); }
};

QTEST_MAIN(TestTFOption)
#include "tst_tfoption.moc"
