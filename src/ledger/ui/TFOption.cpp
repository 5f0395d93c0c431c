/*
 * Builds the settings dialog from SettingsTable() and moves values between its controls and the
 * Options model. Build walks the table once, creating a tab, a group box and a control for each
 * row and storing an Entry that ties the control to its SettingDef; Retranslate, LoadFromModel and
 * StoreToModel all walk those entries. Values travel as strings in the model's form:
 * SetControlValue fills a control and ControlValue reads it back. accept keeps the edits only when
 * passwords and the installed save check agree, reject restores the snapshot taken at show time,
 * and ApplyRights enables or hides pages from the rights and the admin and warehouse flags.
 */
#include "ledger/ui/TFOption.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

#include "storage/ui/HelpTopic.h"
#include "storage/ui/UiText.h"
#include "storage/ui/WindowPlace.h"

namespace srw::ui {

namespace {

// Picks the text of the pair for the language currently chosen for the interface and converts it
// from UTF-8.
QString Text(const TextPair& pair) {
    const std::string_view s = pair.In(UiLanguage());
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString FromStd(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Font settings: the family's key, and the key of its size (edit or choice).
struct FontSetting {
    std::string_view family;
    std::string_view size;
};
// ChooseFont finds both controls by these keys, since Build names every control after its setting
// key.
constexpr FontSetting kFontSettings[] = {
    {"Main_fontP", "Main_fontPSz"},
    {"Main_fontF", "Main_fontFSz"},
    {"PrFntName", "PrFntSize"},
};

// Only family keys match, so a size key or any other setting gets null and an ordinary row in
// Build.
const FontSetting* FontSettingOf(std::string_view key) {
    for (const FontSetting& f : kFontSettings)
        if (f.family == key) return &f;
    return nullptr;
}

// A radio group lies in one row while its choices are few and short.
bool ChoicesInOneRow(const SettingDef& def) {
    // Example: three choices whose longer texts are 20, 18 and 22 bytes total 60 and share a row;
    // a fourth choice, or one more byte, puts them one under the other.
    if (def.choices.size() > 3) return false;
    std::size_t length = 0;
    for (const TextPair& c : def.choices) length += std::max(c.uk.size(), c.ru.size());
    return length <= 60;  // bytes of UTF-8: about 30 Cyrillic letters
}

} // namespace

// Build must run first, since Retranslate sets texts on the widgets it stored and ApplyRights and
// LoadFromModel look up tabs and entries it made.
TFOption::TFOption(Options& options, QWidget* parent)
    : QDialog(parent), options_(options), snapshot_(options.Snapshot()) {
    setObjectName("TFOption");
    Build();
    Retranslate();
    ApplyRights();
    LoadFromModel();
}

void TFOption::Build() {
    auto* outer = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    outer->addWidget(tabs_);

    // One tab per page, created in table order; groups in order of first use.
    QWidget* pageWidget[kSettingsPageCount] = {};
    QVBoxLayout* pageLayout[kSettingsPageCount] = {};
    QFormLayout* form = nullptr;
    // The page and group of the form being filled; a new group box starts whenever a row's page or
    // Russian group title differs from the previous row's, and after any bottom row.
    SettingsPage formPage = SettingsPage::Bottom;
    std::string_view formGroup;
    // Rows of the bottom page go into this form, which sits below the tabs and above the buttons.
    auto* bottom = new QFormLayout();

    for (const SettingDef& def : SettingsTable()) {
        const int p = static_cast<int>(def.page);
        if (def.page == SettingsPage::Bottom) {
            form = bottom;
            formPage = SettingsPage::Bottom;
            formGroup = {};
        } else {
            if (!pageWidget[p]) {
                auto* scroll = new QScrollArea(tabs_);
                scroll->setWidgetResizable(true);
                pageWidget[p] = new QWidget(scroll);
                pageLayout[p] = new QVBoxLayout(pageWidget[p]);
                scroll->setWidget(pageWidget[p]);
                tabs_->addTab(scroll, QString());
                // tabPages_ maps tab index to page; PageTab, Retranslate and ApplyRights rely on
                // this order.
                tabPages_.push_back(def.page);
            }
            if (!form || formPage != def.page || formGroup != def.group.ru) {
                auto* box = new QGroupBox(pageWidget[p]);
                form = new QFormLayout(box);
                pageLayout[p]->addWidget(box);
                boxes_.push_back({box, def.group});
                formPage = def.page;
                formGroup = def.group.ru;
            }
        }
        // The bottom form has no parent widget while it is filled, so its controls are created
        // with the dialog as parent.
        QWidget* host = form->parentWidget() ? form->parentWidget() : this;
        Entry e;
        e.def = &def;
        switch (def.kind) {
        case SettingKind::Edit: e.control = new QLineEdit(host); break;
        case SettingKind::Password: {
            auto* edit = new QLineEdit(host);
            edit->setEchoMode(QLineEdit::Password);
            e.control = edit;
            break;
        }
        case SettingKind::Memo: {
            auto* memo = new QPlainTextEdit(host);
            memo->setMinimumHeight(60);
            e.control = memo;
            break;
        }
        case SettingKind::Check: e.control = new QCheckBox(host); break;
        case SettingKind::Radio: e.control = new QRadioButton(host); break;
        case SettingKind::Combo: {
            auto* combo = new QComboBox(host);
            for (std::size_t i = 0; i < def.choices.size(); ++i) combo->addItem(QString());
            e.control = combo;
            break;
        }
        case SettingKind::RadioGroup: {
            auto* box = new QGroupBox(host);
            // Many or long choices one under the other: all of them, the
            // chosen one too, are seen without scrolling sideways.
            QBoxLayout* lay = ChoicesInOneRow(def) ? static_cast<QBoxLayout*>(new QHBoxLayout(box))
                                                   : static_cast<QBoxLayout*>(new QVBoxLayout(box));
            e.buttons = new QButtonGroup(box);
            for (std::size_t i = 0; i < def.choices.size(); ++i) {
                auto* b = new QRadioButton(box);
                lay->addWidget(b);
                e.buttons->addButton(b, static_cast<int>(i));
            }
            lay->addStretch();
            e.control = box;
            break;
        }
        }
        // Naming each control after its key is what lets ChooseFont and ApplyRights find controls
        // with findChild.
        e.control->setObjectName(QString::fromUtf8(def.key.data(), static_cast<qsizetype>(def.key.size())));
        // These controls carry their own caption (button text or group title), so they take a
        // whole form row without a label.
        const bool ownCaption = def.kind == SettingKind::Check || def.kind == SettingKind::Radio ||
                                def.kind == SettingKind::RadioGroup;
        if (ownCaption) {
            form->addRow(e.control);
        } else if (FontSettingOf(def.key)) {
            // Fonts are chosen in the font dialog, not typed as names.
            e.label = new QLabel(host);
            e.label->setBuddy(e.control);
            // The cast takes a font setting's control to be a QLineEdit; it is made read-only and
            // reparented into a row beside its "..." button.
            auto* edit = static_cast<QLineEdit*>(e.control);
            edit->setReadOnly(true);
            auto* row = new QWidget(host);
            auto* rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(0, 0, 0, 0);
            edit->setParent(row);
            rowLayout->addWidget(edit, 1);
            auto* choose = new QToolButton(row);
            choose->setObjectName(e.control->objectName() + QStringLiteral("Choose"));
            choose->setText(QStringLiteral("..."));
            rowLayout->addWidget(choose);
            fontButtons_.push_back(choose);
            // ChooseFont takes a std::string, so the key is copied into the lambda.
            const std::string key(def.key);
            connect(choose, &QToolButton::clicked, this, [this, key] { ChooseFont(key); });
            form->addRow(e.label, row);
        } else {
            e.label = new QLabel(host);
            e.label->setBuddy(e.control);
            form->addRow(e.label, e.control);
        }
        // The current administrator password row follows the new-password row; StoreToModel passes
        // its text to SetAdminPassword, and LoadFromModel shows it only when an admin password is
        // already set.
        if (def.key == "cfgAdmPB") {
            adminOldLabel_ = new QLabel(host);
            adminOld_ = new QLineEdit(host);
            adminOld_->setObjectName("cfgAdmPBCurrent");
            adminOld_->setEchoMode(QLineEdit::Password);
            form->addRow(adminOldLabel_, adminOld_);
        }
        entries_.push_back(e);
    }
    // The stretch keeps group boxes at the top of each page; ArrangeColumns runs afterwards and
    // inserts its columns at position 0, ahead of this stretch.
    for (QVBoxLayout* lay : pageLayout)
        if (lay) lay->addStretch();
    ArrangeColumns();

    outer->addLayout(bottom);
    buttonBox_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttonBox_, &QDialogButtonBox::accepted, this, &TFOption::accept);
    connect(buttonBox_, &QDialogButtonBox::rejected, this, &TFOption::reject);
    outer->addWidget(buttonBox_);
    SetHelpTopic(this, "settings");
}

void TFOption::ArrangeColumns() {
    // A page taller than a good part of the screen puts its groups in two
    // columns of about equal height, so that most pages need no scrolling.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Example: an available height of 1000 gives a limit of 600; 600 is also used when no screen
    // is known.
    const int limit = screen ? screen->availableGeometry().height() * 3 / 5 : 600;
    for (int t = 0; t < tabs_->count(); ++t) {
        auto* scroll = qobject_cast<QScrollArea*>(tabs_->widget(t));
        QWidget* page = scroll ? scroll->widget() : nullptr;
        auto* column = page ? qobject_cast<QVBoxLayout*>(page->layout()) : nullptr;
        if (!column) continue;
        QList<QGroupBox*> groups;
        int total = 0;
        for (int i = 0; i < column->count(); ++i)
            if (auto* box = qobject_cast<QGroupBox*>(column->itemAt(i)->widget())) {
                groups.append(box);
                total += box->sizeHint().height();
            }
        // A page within the limit, or holding a single group, stays in one column.
        if (total <= limit || groups.size() < 2) continue;
        auto* columns = new QHBoxLayout;
        auto* left = new QVBoxLayout;
        auto* right = new QVBoxLayout;
        columns->addLayout(left, 1);
        columns->addLayout(right, 1);
        int height = 0;
        for (QGroupBox* box : groups) {
            column->removeWidget(box);
            // In order: the left column until it holds half the height.
            (height < total / 2 ? left : right)->addWidget(box);
            height += box->sizeHint().height();
        }
        left->addStretch();
        right->addStretch();
        column->insertLayout(0, columns);
    }
}

QSize TFOption::sizeHint() const {
    // Wide and tall enough for the largest page, within the screen.
    QSize page(0, 0);
    for (int t = 0; t < tabs_->count(); ++t)
        if (auto* scroll = qobject_cast<QScrollArea*>(tabs_->widget(t)); scroll && scroll->widget())
            page = page.expandedTo(scroll->widget()->sizeHint());
    QSize size = QDialog::sizeHint();
    // The largest page hint plus 60 by 140 replaces the dialog's own hint where larger, and both
    // sides are then capped at nine tenths of the available screen.
    size = size.expandedTo(page + QSize(60, 140));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    return size;
}

// The family control is found by the key, the size control by the paired size key; the size may be
// a line edit or a radio group box, and any other kind is left untouched.
void TFOption::ChooseFont(const std::string& key) {
    const FontSetting* f = FontSettingOf(key);
    auto* family = findChild<QLineEdit*>(QString::fromStdString(key));
    if (!f || !family) return;
    QWidget* sizeControl = findChild<QWidget*>(QString::fromUtf8(f->size.data(), static_cast<qsizetype>(f->size.size())));
    auto* sizeEdit = qobject_cast<QLineEdit*>(sizeControl);
    auto* sizeGroup = qobject_cast<QGroupBox*>(sizeControl);
    QFont current(family->text());
    // A size of zero or text that is not a number leaves the font's own size in the dialog.
    if (sizeEdit && sizeEdit->text().toInt() > 0) current.setPointSize(sizeEdit->text().toInt());
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, current, this, T("Шрифт", "Шрифт"));
    if (!ok) return;
    family->setText(chosen.family());
    if (sizeEdit) sizeEdit->setText(QString::number(chosen.pointSize()));
    if (sizeGroup) {
        // A choice of sizes: the nearest one.
        int best = -1, bestDistance = 1 << 30;
        for (QAbstractButton* b : sizeGroup->findChildren<QAbstractButton*>()) {
            const int distance = std::abs(b->text().toInt() - chosen.pointSize());
            if (distance < bestDistance) {
                bestDistance = distance;
                best = sizeGroup->findChildren<QAbstractButton*>().indexOf(b);
            }
        }
        const auto buttons = sizeGroup->findChildren<QAbstractButton*>();
        if (best >= 0) buttons[best]->setChecked(true);
    }
}

// All captions come from the table's TextPairs in the current language, so a language change only
// needs this pass.
void TFOption::Retranslate() {
    setWindowTitle(T("Установки", "Установки"));
    for (std::size_t i = 0; i < tabPages_.size(); ++i) tabs_->setTabText(static_cast<int>(i), Text(PageCaption(tabPages_[i])));
    for (const Box& b : boxes_) b.box->setTitle(Text(b.title));
    for (const Entry& e : entries_) {
        const QString caption = Text(e.def->label);
        if (e.label) e.label->setText(caption);
        switch (e.def->kind) {
        case SettingKind::Check:
        case SettingKind::Radio: static_cast<QAbstractButton*>(e.control)->setText(caption); break;
        case SettingKind::RadioGroup: {
            static_cast<QGroupBox*>(e.control)->setTitle(caption);
            for (std::size_t i = 0; i < e.def->choices.size(); ++i)
                e.buttons->button(static_cast<int>(i))->setText(Text(e.def->choices[i]));
            break;
        }
        case SettingKind::Combo: {
            auto* combo = static_cast<QComboBox*>(e.control);
            for (std::size_t i = 0; i < e.def->choices.size(); ++i)
                combo->setItemText(static_cast<int>(i), Text(e.def->choices[i]));
            break;
        }
        case SettingKind::Password:
            // Password fields are always empty when loaded, so the placeholder is their only
            // visible text.
            static_cast<QLineEdit*>(e.control)->setPlaceholderText(T("(новий пароль)", "(новый пароль)"));
            break;
        default: break;
        }
    }
    if (adminOldLabel_) adminOldLabel_->setText(T("діючий пароль адміністратора", "текущий пароль администратора"));
    for (QToolButton* b : fontButtons_) b->setToolTip(T("вибрати шрифт", "выбрать шрифт"));
    buttonBox_->button(QDialogButtonBox::Ok)->setText(T("прийняти", "принять"));
    buttonBox_->button(QDialogButtonBox::Cancel)->setText(T("відмова", "отказ"));
}

// Returns -1 when no setting created a tab for the page.
int TFOption::PageTab(SettingsPage page) const {
    for (std::size_t i = 0; i < tabPages_.size(); ++i)
        if (tabPages_[i] == page) return static_cast<int>(i);
    return -1;
}

void TFOption::SetAdminMode(bool on) {
    adminMode_ = on;
    ApplyRights();
}

void TFOption::SetWarehouseEnabled(bool on) {
    warehouse_ = on;
    ApplyRights();
}

// Disabled pages still show their values; System and Goods are hidden instead. SaveOnDisk is the
// control of that setting key, found by name.
void TFOption::ApplyRights() {
    const bool chief = options_.Allows(Right::Chief, adminMode_);
    const bool enter = options_.Allows(Right::EnterData, adminMode_);
    auto enable = [&](SettingsPage page, bool on) {
        if (int t = PageTab(page); t >= 0) tabs_->widget(t)->setEnabled(on);
    };
    auto show = [&](SettingsPage page, bool on) {
        if (int t = PageTab(page); t >= 0) tabs_->setTabVisible(t, on);
    };
    enable(SettingsPage::Admin, chief);
    enable(SettingsPage::Constants, chief);
    enable(SettingsPage::Synthetic, chief);
    enable(SettingsPage::Analytics, enter);
    show(SettingsPage::System, adminMode_);
    show(SettingsPage::Goods, warehouse_ || adminMode_);
    if (QWidget* save = findChild<QWidget*>("SaveOnDisk")) save->setEnabled(enter);
}

// "+" at the start checks a box; Combo and RadioGroup take a decimal index, where atoi gives 0 for
// non-numeric text; a password is never shown, only whether one is set.
void TFOption::SetControlValue(const Entry& e, const std::string& value) {
    switch (e.def->kind) {
    case SettingKind::Edit: static_cast<QLineEdit*>(e.control)->setText(FromStd(value)); break;
    case SettingKind::Password: {
        auto* edit = static_cast<QLineEdit*>(e.control);
        edit->clear();
        edit->setToolTip(value.empty() ? T("пароль не задано", "пароль не задан") : T("пароль задано", "пароль задан"));
        break;
    }
    case SettingKind::Memo: static_cast<QPlainTextEdit*>(e.control)->setPlainText(FromStd(value)); break;
    case SettingKind::Check:
    case SettingKind::Radio: static_cast<QAbstractButton*>(e.control)->setChecked(value.starts_with('+')); break;
    case SettingKind::Combo: static_cast<QComboBox*>(e.control)->setCurrentIndex(std::atoi(value.c_str())); break;
    case SettingKind::RadioGroup: {
        const int index = std::atoi(value.c_str());
        // An exclusive group will not uncheck its checked button, so exclusivity is dropped while
        // the buttons are set; an index matching no button leaves all unchecked.
        e.buttons->setExclusive(false);
        for (QAbstractButton* b : e.buttons->buttons()) b->setChecked(e.buttons->id(b) == index);
        e.buttons->setExclusive(true);
        break;
    }
    }
}

// Linear search by key; an unknown key gives an empty string, and a combo or radio group with
// nothing chosen gives "-1".
std::string TFOption::ControlValue(std::string_view key) const {
    for (const Entry& e : entries_) {
        if (e.def->key != key) continue;
        switch (e.def->kind) {
        case SettingKind::Edit:
        case SettingKind::Password: return static_cast<QLineEdit*>(e.control)->text().toStdString();
        case SettingKind::Memo: return static_cast<QPlainTextEdit*>(e.control)->toPlainText().toStdString();
        case SettingKind::Check:
        case SettingKind::Radio: return static_cast<QAbstractButton*>(e.control)->isChecked() ? "+" : "-";
        case SettingKind::Combo: return std::to_string(static_cast<QComboBox*>(e.control)->currentIndex());
        case SettingKind::RadioGroup: return std::to_string(e.buttons->checkedId());
        }
    }
    return {};
}

void TFOption::LoadFromModel() {
    for (const Entry& e : entries_) SetControlValue(e, options_.Get(e.def->key));
    if (adminOld_) {
        adminOld_->clear();
        adminOld_->setVisible(options_.HasAdminPassword());
        adminOldLabel_->setVisible(options_.HasAdminPassword());
    }
    ApplyRights();
}

// Ordinary settings are written first, then passwords; an empty password field is skipped. cfgPB
// sets the workstation password, any other password key the administrator password, checked
// against the text in adminOld_. On a refusal the settings already written stay in the model and
// the field's tab gets focus.
bool TFOption::StoreToModel() {
    for (const Entry& e : entries_) {
        if (e.def->kind != SettingKind::Password) options_.Set(e.def->key, ControlValue(e.def->key));
    }
    for (const Entry& e : entries_) {
        if (e.def->kind != SettingKind::Password) continue;
        const std::string typed = ControlValue(e.def->key);
        if (typed.empty()) continue;
        const Result r = e.def->key == "cfgPB"
                             ? options_.SetWorkstationPassword(typed)
                             : options_.SetAdminPassword(adminOld_ ? adminOld_->text().toStdString() : std::string(), typed);
        if (!r) {
            QMessageBox::warning(this, windowTitle(), FromStd(r.message()));
            tabs_->setCurrentIndex(PageTab(e.def->page));
            e.control->setFocus();
            return false;
        }
    }
    return true;
}

// A refused save check restores the snapshot but leaves the controls as typed for correction; only
// after both checks pass are the controls reloaded, the snapshot renewed and the language applied.
void TFOption::accept() {
    if (!StoreToModel()) return;
    if (saveCheck_) {
        if (const Result allowed = saveCheck_(options_); !allowed) {
            options_.Restore(snapshot_);
            QMessageBox::warning(this, windowTitle(), FromStd(allowed.message()));
            return;
        }
    }
    LoadFromModel();  // show the normalised texts
    snapshot_ = options_.Snapshot();
    SetUiLanguage(options_.Language());
    emit settingsAccepted();
    QDialog::accept();
}

void TFOption::reject() {
    // Restoring the snapshot undoes everything stored since the dialog was shown, including writes
    // from an accept that was then refused.
    options_.Restore(snapshot_);
    LoadFromModel();
    QDialog::reject();
}

// PageFromIndex turns the command's page number into a page.
bool TFOption::ShowSettings(int page) { return ShowPage(PageFromIndex(page)); }

bool TFOption::ShowPage(SettingsPage page) {
    // A hidden page's tab is not selected, so the dialog opens on the tab already current.
    if (int t = PageTab(page); t >= 0 && tabs_->isTabVisible(t)) tabs_->setCurrentIndex(t);
    return exec() == QDialog::Accepted;
}

void TFOption::showEvent(QShowEvent* event) {
    // A new snapshot on every show means reject undoes only this showing's changes; the window is
    // placed only on the first show.
    snapshot_ = options_.Snapshot();
    LoadFromModel();
    if (!placed_) {
        placed_ = true;
        PlaceWindow(this);
    }
    QDialog::showEvent(event);
}

void TFOption::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QDialog::changeEvent(event);
}

} // namespace srw::ui
