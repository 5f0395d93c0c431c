/*
 * A window over a TranKeyForm that shows each field of TranKeyFields() as a tick box with one or
 * two inputs. Fields with minVersion 2 go in a right column that is shown only from version 2
 * upward. The form's mode decides the flow. prepareSearch sets Search, where ticks show inputs and
 * accept builds keys. prepareEdit loads an entry, disables ticks, and has accept check and save
 * into a copy of entry_. MakeReadOnly sets View and turns accept into a no-op. Texts reach the
 * form only through readTexts in accept, and come back through showTexts in prepareEdit. Pick
 * buttons call a caller-given Picker that returns an object number for the letter typed in the
 * first input.
 */
#include "documents/ui/TFTFiltrZ.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "storage/common/CodePage.h"
#include "storage/ui/UiText.h"

namespace srw::ui {

namespace {

using F = TranKeyField;

// A single-input field spans two grid columns at kInputWidth. A paired field has a narrow letter
// input and a wider object-number input.
constexpr int kInputWidth = 90;
constexpr int kLetterWidth = 28;
constexpr int kObjectWidth = 58;

// Only these four fields get a pick button, and the returned name becomes its object name. nullptr
// means buildField adds none.
const char* PickButtonName(F f) {
    switch (f) {
    case F::DebitAn: return "SelAnDeb";
    case F::CreditAn: return "SelAnCred";
    case F::DebitAn2: return "SelAD2";
    case F::CreditAn2: return "SelAC2";
    default: return nullptr;
    }
}

// These fields go in the right column, which the constructor hides below version 2.
bool InSecondColumn(const TranKeyFieldInfo& info) { return info.minVersion == 2; }

} // namespace

TFTFiltrZ::TFTFiltrZ(int version, QWidget* parent, NumberFormat format, std::string separator)
    : QDialog(parent), form_(version, format, std::move(separator)) {
    setObjectName(QStringLiteral("TFTFiltrZ"));
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("Error"));
    error_->setStyleSheet(QStringLiteral("color: #a00000"));
    error_->setWordWrap(true);
    error_->hide();
    auto* left = new QGridLayout;
    auto* right = new QGridLayout;
    extraHeader_ = new QLabel(this);
    docsHeader_ = new QLabel(this);
    right->addWidget(extraHeader_, 0, 0, 1, 4);
    // rightRow starts at 1 because extraHeader_ takes row 0. docsHeader_ takes a row of its own
    // just before field Dd1.
    int leftRow = 0, rightRow = 1;
    for (const TranKeyFieldInfo& info : TranKeyFields()) {
        if (info.field == F::Dd1) right->addWidget(docsHeader_, rightRow++, 0, 1, 4);
        if (InSecondColumn(info)) buildField(info, right, rightRow++);
        else buildField(info, left, leftRow++);
    }
    // A stretch row under the last field keeps each column packed at the top.
    left->setRowStretch(leftRow, 1);
    right->setRowStretch(rightRow, 1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    auto* second = new QWidget(this);
    second->setLayout(right);
    second->setVisible(form_.version() >= 2);
    columns->addWidget(second);

    recNo_ = new QLabel(this);
    recNo_->setObjectName(QStringLiteral("RecNo"));
    recNo_->hide();
    search_ = new QPushButton(this);
    search_->setObjectName(QStringLiteral("Search"));
    // Search is the default button, so Enter in an input presses it. Cancel and the pick buttons
    // turn autoDefault off so they never take Enter.
    search_->setDefault(true);
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("Cancel"));
    cancel_->setAutoDefault(false);
    connect(search_, &QPushButton::clicked, this, &TFTFiltrZ::accept);
    connect(cancel_, &QPushButton::clicked, this, &TFTFiltrZ::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(recNo_);
    buttons->addStretch(1);
    buttons->addWidget(search_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(error_);
    layout->addLayout(buttons);
    // The window starts in search mode, ready for AskKeys or keys().
    prepareSearch();
}

// Fills fields_[FieldIndex(field)]. A field with input2 gets two inputs in grid columns 1 and 2;
// any other field gets one input spanning both. Column 3 holds the pick button.
void TFTFiltrZ::buildField(const TranKeyFieldInfo& info, QGridLayout* grid, int row) {
    FieldWidgets& w = fields_[FieldIndex(info.field)];
    w.tick = new QCheckBox(this);
    w.tick->setObjectName(QString::fromLatin1(info.tick));
    grid->addWidget(w.tick, row, 0);
    const bool pair = info.input2 != nullptr;
    for (int part = 0; part < (pair ? 2 : 1); ++part) {
        auto* input = new QLineEdit(this);
        input->setObjectName(QString::fromLatin1(part == 0 ? info.input1 : info.input2));
        input->setFixedWidth(pair ? (part == 0 ? kLetterWidth : kObjectWidth) : kInputWidth);
        // Any edit hides the last error and re-checks the pick buttons, whose enabled state
        // depends on the first input's text.
        connect(input, &QLineEdit::textChanged, this, [this] {
            error_->hide();
            updatePickButtons();
        });
        grid->addWidget(input, row, 1 + part, 1, pair ? 1 : 2);
        w.input[part] = input;
    }
    if (const char* name = PickButtonName(info.field)) {
        w.pick = new QPushButton(QStringLiteral("..."), this);
        w.pick->setObjectName(QString::fromLatin1(name));
        w.pick->setAutoDefault(false);
        w.pick->setFixedWidth(kLetterWidth);
        w.pick->hide();
        grid->addWidget(w.pick, row, 3);
        connect(w.pick, &QPushButton::clicked, this, [this, f = info.field] { pick(f); });
    }
    // A field the form does not show keeps its widgets but starts hidden. prepareSearch and
    // prepareEdit test form_.Shown again when they set input visibility.
    if (!form_.Shown(info.field)) {
        w.tick->hide();
        for (QLineEdit* e : w.input)
            if (e) e->hide();
    }
    connect(w.tick, &QCheckBox::toggled, this, [this, f = info.field](bool on) { tickChanged(f, on); });
}

// Pick buttons appear only once a picker exists, so they are re-checked here.
void TFTFiltrZ::setPicker(Picker picker) {
    picker_ = std::move(picker);
    updatePickButtons();
}

// Ticks kept in the form from an earlier search show their inputs again. retranslate runs last
// because the title and button text depend on the mode.
void TFTFiltrZ::prepareSearch() {
    form_.SetMode(TranKeyForm::Mode::Search);
    for (const TranKeyFieldInfo& info : TranKeyFields()) {
        FieldWidgets& w = fields_[FieldIndex(info.field)];
        w.tick->setEnabled(true);
        const bool on = form_.Ticked(info.field);
        for (QLineEdit* e : w.input)
            if (e) e->setVisible(on && form_.Shown(info.field));
    }
    recNo_->hide();
    search_->show();
    updatePickButtons();
    retranslate();
}

bool TFTFiltrZ::AskKeys() {
    prepareSearch();
    return exec() == QDialog::Accepted;
}

// The tick always reaches the form, but inputs follow it only in search mode. In edit and view,
// prepareEdit has already set them from form_.Shown.
void TFTFiltrZ::tickChanged(F f, bool on) {
    form_.SetTicked(f, on);
    if (form_.mode() != TranKeyForm::Mode::Search) return;
    FieldWidgets& w = fields_[FieldIndex(f)];
    for (QLineEdit* e : w.input)
        if (e) e->setVisible(on);
    if (on) {
        // input[0] exists for every field, because buildField always creates at least one input.
        w.input[0]->setFocus();
        w.input[0]->selectAll();
    }
    updatePickButtons();
}

// entry_ keeps the entry for accept to edit. When read-only, the mode stays the View that
// MakeReadOnly set. showTexts then copies form_.Input into the widgets.
void TFTFiltrZ::prepareEdit(const TranEntry& entry) {
    entry_ = entry;
    if (!readOnly_) form_.SetMode(TranKeyForm::Mode::Edit);
    form_.Load(entry);
    for (const TranKeyFieldInfo& info : TranKeyFields()) {
        FieldWidgets& w = fields_[FieldIndex(info.field)];
        w.tick->setEnabled(false);
        for (QLineEdit* e : w.input)
            if (e) e->setVisible(form_.Shown(info.field));
    }
    showTexts();
    recNo_->show();
    updatePickButtons();
    retranslate();
}

bool TFTFiltrZ::EditEntry(TranEntry& entry) {
    prepareEdit(entry);
    // entry is written only on an accepted, writable run, so a cancel leaves the caller's entry as
    // it was.
    if (exec() != QDialog::Accepted || readOnly_) return false;
    entry = entry_;
    return true;
}

void TFTFiltrZ::ShowEntry(const TranEntry& entry) {
    // This comes first so prepareEdit keeps View mode and accept does nothing. The modal result is
    // ignored.
    MakeReadOnly();
    search_->hide();
    prepareEdit(entry);
    exec();
}

// Disabled second inputs leave every pick button disabled after updatePickButtons. Ticks are not
// touched.
void TFTFiltrZ::DisableAll() {
    for (FieldWidgets& w : fields_)
        for (QLineEdit* e : w.input)
            if (e) e->setEnabled(false);
    extraHeader_->setEnabled(false);
    docsHeader_->setEnabled(false);
    updatePickButtons();
}

void TFTFiltrZ::setInputEnabled(F f, bool on) {
    for (QLineEdit* e : fields_[FieldIndex(f)].input)
        if (e) e->setEnabled(on);
    updatePickButtons();
}

// No method of this class clears readOnly_. Inputs become read-only rather than disabled, so their
// text can still be selected and copied.
void TFTFiltrZ::MakeReadOnly() {
    readOnly_ = true;
    form_.SetMode(TranKeyForm::Mode::View);
    for (FieldWidgets& w : fields_) {
        w.tick->setEnabled(false);
        for (QLineEdit* e : w.input)
            if (e) e->setReadOnly(true);
    }
    search_->hide();
    updatePickButtons();
    retranslate();
}

// Part 0 and part 1 go to input[0] and input[1]; a field without a second input skips part 1.
void TFTFiltrZ::showTexts() {
    for (const TranKeyFieldInfo& info : TranKeyFields()) {
        FieldWidgets& w = fields_[FieldIndex(info.field)];
        for (int part = 0; part < 2; ++part)
            if (w.input[part]) w.input[part]->setText(QString::fromStdString(form_.Input(info.field, part)));
    }
    error_->hide();
}

// Copies every input, visible or not, into the form. BuildKeys and CheckEdit then work from these
// texts.
void TFTFiltrZ::readTexts() {
    for (const TranKeyFieldInfo& info : TranKeyFields()) {
        FieldWidgets& w = fields_[FieldIndex(info.field)];
        for (int part = 0; part < 2; ++part)
            if (w.input[part]) form_.SetInput(info.field, part, w.input[part]->text().toStdString());
    }
}

void TFTFiltrZ::updatePickButtons() {
    // Buttons show when a picker is set and the dialog is writable or the user is administrator.
    // Each button also needs its field shown and its second input visible, checked relative to the
    // dialog so this works before the window opens. It is enabled when a letter is typed and the
    // second input is enabled.
    const bool shown = picker_ && (!readOnly_ || admin_);
    for (const TranKeyFieldInfo& info : TranKeyFields()) {
        FieldWidgets& w = fields_[FieldIndex(info.field)];
        if (!w.pick) continue;
        w.pick->setVisible(shown && form_.Shown(info.field) && w.input[1]->isVisibleTo(this));
        w.pick->setEnabled(!w.input[0]->text().trimmed().isEmpty() && w.input[1]->isEnabled());
    }
}

void TFTFiltrZ::pick(F f) {
    FieldWidgets& w = fields_[FieldIndex(f)];
    // Only the first typed character counts, as one DOS byte. Empty text, a character that is not
    // exactly one byte, or a blank or control byte opens nothing. With A typed and 12 in the
    // number input, the picker gets A's byte and 12. With x1 typed there, it starts at 0. A picker
    // returning nothing leaves the number unchanged.
    const std::string dos = Utf8ToDos(w.input[0]->text().trimmed().left(1).toStdString());
    if (!picker_ || dos.size() != 1 || static_cast<std::uint8_t>(dos[0]) <= ' ') return;
    bool ok = false;
    const std::uint32_t current = w.input[1]->text().trimmed().toUInt(&ok);
    if (const auto chosen = picker_(static_cast<std::uint8_t>(dos[0]), ok ? current : 0))
        w.input[1]->setText(QString::number(*chosen));
}

// The form names the field and part that failed. Focus and selection go there so the user can
// retype, and the dialog stays open.
void TFTFiltrZ::showProblem(const TranKeyForm::Problem& p) {
    error_->setText(QString::fromStdString(p.message));
    error_->show();
    QLineEdit* input = fields_[FieldIndex(p.field)].input[p.part];
    input->setFocus();
    input->selectAll();
}

void TFTFiltrZ::accept() {
    // A read-only dialog never closes through accept, only through cancel or Escape.
    if (readOnly_) return;
    readTexts();
    if (form_.mode() == TranKeyForm::Mode::Search) {
        if (const auto problem = form_.BuildKeys(UiLanguage())) return showProblem(*problem);
    } else {
        // Saving goes into a copy, so a failed save leaves entry_ unchanged and the dialog open.
        TranEntry edited = entry_;
        if (const auto problem = form_.CheckEdit(UiLanguage())) return showProblem(*problem);
        const Result r = form_.SaveInto(edited, UiLanguage());
        if (!r) {
            error_->setText(QString::fromStdString(r.message()));
            error_->show();
            return;
        }
        entry_ = edited;
    }
    QDialog::accept();
}

// Cancel reads as exit when read-only. Outside search, the title tells editing from viewing by
// whether the save button would be visible, which ShowEntry and MakeReadOnly hide.
void TFTFiltrZ::retranslate() {
    for (const TranKeyFieldInfo& info : TranKeyFields())
        fields_[FieldIndex(info.field)].tick->setText(T(info.captionUk, info.captionRu));
    extraHeader_->setText(T("додаткова аналітика", "дополнительная аналитика"));
    docsHeader_->setText(T("документи", "документы"));
    recNo_->setText(T("номер запису ", "номер записи ") + QString::number(form_.recNo()));
    cancel_->setText(readOnly_ ? T("вийти", "выход") : T("відмова", "отказ"));
    if (form_.mode() == TranKeyForm::Mode::Search) {
        setWindowTitle(T("ключі фільтру", "ключи фильтра"));
        search_->setText(T("пошук", "поиск"));
    } else {
        search_->setText(T("зберегти", "сохранить"));
        setWindowTitle(search_->isVisibleTo(this) ? T("змінити проводку", "изменить проводку")
                                                  : T("технічна інформація про проводку",
                                                      "техническая информация о проводке"));
    }
}

void TFTFiltrZ::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

} // namespace srw::ui
