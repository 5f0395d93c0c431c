#pragma once
// The settings dialog "Установки".
//
// Built from SettingsTable(): one tab per page, one group box per group, one
// control per setting whose objectName is the setting key (a radio group is
// one QGroupBox holding its buttons). The dialog edits an Options object
// owned by the main window and kept for the whole run:
//  - when shown, it takes a snapshot of the settings and fills its controls;
//  - "принять" writes the controls into the settings (normalised texts are
//    shown back) and applies the interface language of the settings;
//  - a save check the program installs may refuse the settings as a whole
//    (the layers above add rules, such as distinct analytic rests file
//    names under the short-key rule): its message is shown, the settings
//    return to the snapshot and the dialog stays open with what was typed;
//  - "отказ" or closing restores the snapshot, undoing everything done since
//    the dialog was shown.
// Password fields never show a stored hash: a text typed there becomes the
// new password; an empty field leaves the password as it is.
//
// Pages follow the rights: "Админист" is enabled for the chief accountant
// and in administrator mode, "Константы" and the synthetic page for the
// chief accountant, "Системные" is shown only in administrator mode, the
// goods page only when the warehouse is enabled.

#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/Options.h"

class QAbstractButton;
class QButtonGroup;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace srw::ui {

class TFOption : public QDialog {
    Q_OBJECT
public:
    explicit TFOption(Options& options, QWidget* parent = nullptr);

    void SetAdminMode(bool on);
    void SetWarehouseEnabled(bool on);
    // A rule the accepted settings must keep; see above.
    using SaveCheck = std::function<Result(const Options&)>;
    void SetSaveCheck(SaveCheck check) { saveCheck_ = std::move(check); }

    // Shows the dialog modally on a page (the older numbering of the
    // commands: 0 analytics, 1 general, 2 or 3 synthetic, 4 printing,
    // 5 goods, 9 constants); true when closed with "принять".
    bool ShowSettings(int page);
    bool ShowPage(SettingsPage page);

    // The value a control holds, in the settings model's form.
    std::string ControlValue(std::string_view key) const;
    // Fills the controls from the settings.
    void LoadFromModel();

    void accept() override;
    void reject() override;
    // Its opening size: the largest page without scrolling, within the screen.
    QSize sizeHint() const override;

signals:
    // The settings were changed and accepted.
    void settingsAccepted();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Entry {
        const SettingDef* def = nullptr;
        QWidget* control = nullptr;
        QLabel* label = nullptr;           // for rows with a separate caption
        QButtonGroup* buttons = nullptr;   // radio groups
    };
    struct Box {
        QGroupBox* box;
        TextPair title;
    };

    void Build();
    void ArrangeColumns();
    // The font dialog for a font setting; fills its family and size.
    void ChooseFont(const std::string& key);
    void Retranslate();
    void ApplyRights();
    void SetControlValue(const Entry& e, const std::string& value);
    // Writes the controls into the settings; false (with a message shown)
    // when a password could not be set.
    bool StoreToModel();
    int PageTab(SettingsPage page) const;

    Options& options_;
    Options::State snapshot_;
    SaveCheck saveCheck_;
    bool adminMode_ = false;
    bool warehouse_ = false;
    QTabWidget* tabs_ = nullptr;
    QDialogButtonBox* buttonBox_ = nullptr;
    QLineEdit* adminOld_ = nullptr;
    QLabel* adminOldLabel_ = nullptr;
    std::vector<Entry> entries_;
    std::vector<Box> boxes_;
    std::vector<SettingsPage> tabPages_;
    std::vector<QToolButton*> fontButtons_;
    bool placed_ = false;
};

} // namespace srw::ui
