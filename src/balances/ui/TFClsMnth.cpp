/*
 * The dialog for closing and opening months. The constructor builds the labels, a fixed panel and
 * the buttons once. Reload reads the closed-month set through ClsMnth and creates twelve check
 * boxes on the panel only when the file is readable. ApplyRights enables the boxes and OK
 * according to MayRun. accept saves the set that was shown together with the ticked one, reloading
 * when the save fails. Retranslate rewrites every text when the interface language changes.
 */
#include "balances/ui/TFClsMnth.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "storage/common/Dates.h"
#include "storage/ui/HelpTopic.h"
#include "storage/ui/UiText.h"

namespace srw::ui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

TFCloseMnth::TFCloseMnth(const ClsMnth& cls, UserPrompt& prompt, QWidget* parent)
    : QDialog(parent), cls_(cls), lang_(UiLanguage()), prompt_(prompt) {
    setObjectName("TFCloseMnth");
    SetHelpTopic(this, "recalc");
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);

    explanation_ = new QLabel(this);
    explanation_->setObjectName("Label1");
    explanation_->setWordWrap(true);
    hint_ = new QLabel(this);
    hint_->setObjectName("Label2");
    hint_->setWordWrap(true);
    rights_ = new QLabel(this);
    rights_->setObjectName("RightsLabel");
    rights_->setWordWrap(true);
    rights_->setStyleSheet("color: #a00000");

    panel_ = new QFrame(this);
    panel_->setObjectName("MPanel");
    panel_->setFrameShape(QFrame::StyledPanel);
    // 18·12 + 24 = 240 px, enough for twelve rows 18 px apart: the last box starts at 214 and ends
    // at 231.
    panel_->setFixedSize(150, 18 * 12 + 24);

    ok_ = new QPushButton(this);
    ok_->setObjectName("OKBtn");
    ok_->setDefault(true);
    exit_ = new QPushButton(this);
    exit_->setObjectName("ExitBtn");
    connect(ok_, &QPushButton::clicked, this, &TFCloseMnth::accept);
    connect(exit_, &QPushButton::clicked, this, &TFCloseMnth::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(explanation_);
    left->addWidget(hint_);
    left->addWidget(rights_);
    left->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(exit_);
    left->addLayout(buttons);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addWidget(panel_);
    // Reload is called last, so the boxes and the rights are set from the file once every widget
    // exists.
    setFixedSize(460, 18 * 12 + 48);

    Retranslate();
    Reload();
}

bool TFCloseMnth::Reload() {
    // Old boxes are deleted and their slots nulled, so Reload can run again and a null slot means
    // no box.
    for (QCheckBox*& box : boxes_) {
        delete box;
        box = nullptr;
    }
    haveFile_ = false;
    // shown_ is reset first, so a failed load leaves an empty set rather than the previous file's.
    shown_ = ClosedMonths();
    const ClosedMonthsState state = cls_.Load(shown_);
    if (state == ClosedMonthsState::Missing) {
        prompt_.Message(MessageKind::Error, ClsMnth::NoLedgerText(lang_));
    } else if (state == ClosedMonthsState::Unreadable) {
        prompt_.Message(MessageKind::Error, std::string(Pick(lang_, "помилка відкриття ", "ошибка открытия ")) +
                                                cls_.LedgerFileA());
    } else {
        // Only a readable file creates boxes. If the file is missing or unreadable, boxes_ stays
        // all null, and Ticked and accept see nothing to save.
        haveFile_ = true;
        for (int m = 1; m <= 12; ++m) {
            auto* box = new QCheckBox(panel_);
            box->setObjectName(QString("CB%1").arg(m));
            // Box m sits 18·m − 2 px down the panel: 16 for January, 214 for December.
            box->setGeometry(28, 18 * m - 2, 110, 17);
            box->setChecked(shown_.IsClosed(m));
            box->show();
            boxes_[static_cast<std::size_t>(m - 1)] = box;
        }
    }
    Retranslate();
    ApplyRights();
    return haveFile_;
}

ClosedMonths TFCloseMnth::Ticked() const {
    ClosedMonths out;
    // Slots with no box are skipped, leaving those months as a default ClosedMonths has them.
    for (int m = 1; m <= 12; ++m)
        if (QCheckBox* box = boxes_[static_cast<std::size_t>(m - 1)]) out.SetClosed(m, box->isChecked());
    return out;
}

void TFCloseMnth::ApplyRights() {
    // The message is shown only when MayRun refuses; the boxes stay visible but disabled.
    const Result may = cls_.MayRun();
    rights_->setText(may ? QString() : Q(may.message()));
    rights_->setVisible(!may);
    for (QCheckBox* box : boxes_)
        if (box) box->setEnabled(static_cast<bool>(may));
    // OK needs both the right to change months and a file to write.
    ok_->setEnabled(may && haveFile_);
}

void TFCloseMnth::accept() {
    if (!haveFile_) return;   // nothing to write: the boxes were never there
    // Save is given the set as loaded alongside the ticked one, so it can compare what changed.
    const Result r = cls_.Save(shown_, Ticked());
    if (!r) {
        prompt_.Message(MessageKind::Error, r.message());
        // The file may have changed (another workstation, or the months
        // were written and only the journals are busy): show it as it is.
        Reload();
        return;
    }
    QDialog::accept();
}

void TFCloseMnth::Retranslate() {
    // lang_ is refreshed on each call, so later prompt messages follow the current interface
    // language.
    lang_ = UiLanguage();
    setWindowTitle(T("Закриття та відкриття місяців", "закрытие и открытие месяцев"));
    explanation_->setText(Q(ClsMnth::ExplanationText(lang_)));
    hint_->setText(Q(ClsMnth::HintText(lang_)));
    ok_->setText(T("Прийняти", "сохранить"));
    ok_->setToolTip(T("Записати зміни та вийти", "записать изменения и выйти"));
    exit_->setText(T("Відмова", "выход"));
    exit_->setToolTip(T("Вийти без запису змін", "выход без записи изменений"));
    for (int m = 1; m <= 12; ++m)
        if (QCheckBox* box = boxes_[static_cast<std::size_t>(m - 1)]) box->setText(Q(MonthName(m, lang_, false)));
    // The rights line is rewritten in the new language only when it is shown.
    if (!cls_.MayRun()) rights_->setText(Q(cls_.MayRun().message()));
}

void TFCloseMnth::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QDialog::changeEvent(event);
}

void TFCloseMnth::showEvent(QShowEvent* event) {
    // The dialog is centred on the primary screen each time it is shown; with no screen, it stays
    // where it is.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

} // namespace srw::ui
