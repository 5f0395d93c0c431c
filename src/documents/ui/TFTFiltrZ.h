#pragma once
// The transaction key dialog: every field of one transaction as an input.
// Three uses, one window:
//   AskKeys    the user ticks fields and types the keys of a search;
//   EditEntry  one transaction is changed in place (the caller writes it);
//   ShowEntry  one transaction is shown read-only,
//              "техническая информация о проводке".
// Ticking a field shows its inputs; Enter presses the search or save
// button, Escape cancels. What does not read is named under the inputs and
// the dialog stays open.

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "documents/TranKeyForm.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace srw::ui {

class TFTFiltrZ : public QDialog {
    Q_OBJECT
public:
    // Picks an object of the directory with that letter (DOS byte), starting
    // at `current`; the directory window is the caller's.
    using Picker = std::function<std::optional<std::uint32_t>(std::uint8_t letter, std::uint32_t current)>;

    explicit TFTFiltrZ(int version, QWidget* parent = nullptr, NumberFormat format = {},
                       std::string separator = "/");

    void setPicker(Picker picker);
    void setAdministrator(bool on) { admin_ = on; }

    // Search mode: true when "поиск" was pressed; keys() and form().Ticked
    // then hold the keys.
    bool AskKeys();
    const tranz& keys() const { return form_.keys(); }
    bool Matches(const tranz& t) const { return form_.Matches(t); }

    // Edit mode: true when saved; `entry` then holds the edited fields.
    bool EditEntry(TranEntry& entry);
    // Read-only: no save button, "вийти" instead of "відмова".
    void ShowEntry(const TranEntry& entry);

    void DisableAll();
    void setInputEnabled(TranKeyField field, bool on);
    void MakeReadOnly();

    // The steps before the modal loop, for callers that show the dialog
    // themselves (and for tests).
    void prepareSearch();
    void prepareEdit(const TranEntry& entry);
    const TranEntry& entry() const { return entry_; }
    const TranKeyForm& form() const { return form_; }

    void accept() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    struct FieldWidgets {
        QCheckBox* tick = nullptr;
        std::array<QLineEdit*, 2> input{};
        QPushButton* pick = nullptr;
    };

    void buildField(const TranKeyFieldInfo& info, QGridLayout* grid, int row);
    void tickChanged(TranKeyField f, bool on);
    void pick(TranKeyField f);
    void updatePickButtons();
    void showTexts();
    void readTexts();
    void showProblem(const TranKeyForm::Problem& p);
    void retranslate();

    TranKeyForm form_;
    TranEntry entry_;
    std::array<FieldWidgets, kTranKeyFieldCount> fields_{};
    Picker picker_;
    bool admin_ = false;
    bool readOnly_ = false;
    QLabel* extraHeader_;
    QLabel* docsHeader_;
    QLabel* recNo_;
    QLabel* error_;
    QPushButton* search_;
    QPushButton* cancel_;
};

} // namespace srw::ui
