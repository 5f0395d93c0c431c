/*
 * A form that shows one ChartRecord and turns edits back into one. The constructor builds the
 * labelled fields, the flag boxes, an extra-analytics group and a goods group. It records each
 * caption's Ukrainian and Russian text in captions_, so retranslate can relabel them when the
 * language changes. showRecord copies a record into the widgets; applyTo writes the widget values
 * over a copy of a given record, keeps the bits the form does not show, and normalizes the result.
 * The extra-analytics group stays hidden until setVersion2(true), and while it is hidden applyTo
 * leaves those Reserv bytes as they were.
 */
#include "ledger/ui/ChartRecordPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "ledger/Chart.h"
#include "storage/common/CodePage.h"
#include "storage/ui/UiText.h"

namespace srw::ui {

namespace {

// Type letters in combo order. Each combo item carries its letter as data, and retranslate indexes
// this array by combo row, so the array and the combo must keep the same order and count.
const char kTypes[] = {' ', 'A', 'P', 'R', 'S', 'F'};

// Write-off methods of Reserv byte 4 (none of the bits: FIFO).
struct Method {
    std::uint8_t bits;
    const char* uk;
    const char* ru;
};
// Each bits value is the data of one method combo item. showRecord finds the item through the
// masked method bits, and applyTo ors the chosen value back in.
const Method kMethods[] = {{0x00, "FIFO", "FIFO"},
                           {0x01, "за середньою", "по средней"},
                           {0x02, "LIFO", "LIFO"},
                           {0x10, "за фіксованою ціною", "по фиксированной цене"}};
// Flags of the same goods byte beside the method bits; applyTo clears them together with the
// method bits before setting them again from their boxes.
constexpr std::uint8_t kReservation = 0x04, kOverspend = 0x08, kRegisters = 0x20;

// A directory letter: one byte of the DOS page, blank for none.
QString LetterText(char c) {
    // The cast to unsigned keeps DOS bytes of 0x80 and above, such as Cyrillic letters, as
    // letters. Space, zero and control bytes show as an empty field.
    return static_cast<unsigned char>(c) >= '!' ? QString::fromStdString(DosToUtf8(std::string(1, c))) : QString();
}
char LetterByte(const QLineEdit* edit) {
    // The entry is trimmed, upper-cased and converted to the DOS page, and only its first byte is
    // kept; an empty field gives a space.
    const std::string dos = Utf8ToDos(edit->text().trimmed().toUpper().toStdString());
    return dos.empty() ? ' ' : dos[0];
}

} // namespace

// The edit is parented to the panel and placed in a layout by the caller.
QLineEdit* ChartRecordPanel::addEdit(const char* name, int maxLength) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

// The box starts without text; retranslate sets it from the pair recorded in captions_.
QCheckBox* ChartRecordPanel::addCheck(const char* name, const char* uk, const char* ru) {
    auto* c = new QCheckBox(this);
    c->setObjectName(name);
    captions_.push_back({c, uk, ru});
    return c;
}

ChartRecordPanel::ChartRecordPanel(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    // The label is the field's buddy, so its & shortcut moves focus to the field; the field goes
    // into the next column.
    auto label = [&](const char* uk, const char* ru, QWidget* buddy, int row, int col) {
        auto* l = new QLabel(this);
        l->setBuddy(buddy);
        captions_.push_back({l, uk, ru});
        grid->addWidget(l, row, col);
        grid->addWidget(buddy, row, col + 1);
    };
    code_ = addEdit("code", 9);
    name_ = addEdit("name", 30);
    type_ = new QComboBox(this);
    type_->setObjectName("type");
    // Items start without text and get it from retranslate; the data of each is its letter as a
    // QChar.
    for (char t : kTypes) type_->addItem(QString(), QChar(t));
    balA_ = addEdit("balA", 3);
    balP_ = addEdit("balP", 3);
    dir1_ = addEdit("code1", 1);
    dir2_ = addEdit("code2", 1);
    label("&Рахунок", "&Счет", code_, 0, 0);
    label("&Найменування", "&Наименование", name_, 0, 2);
    label("&Тип", "&Тип", type_, 1, 0);
    label("Розділ балансу (актив)", "Раздел баланса (актив)", balA_, 1, 2);
    label("Аналітика 1-го рівня", "Аналитика 1-го уровня", dir1_, 2, 0);
    label("Розділ балансу (пасив)", "Раздел баланса (пассив)", balP_, 2, 2);
    label("Аналітика 2-го рівня", "Аналитика 2-го уровня", dir2_, 3, 0);

    recalc_ = addCheck("recalc", "перераховувати з Головною книгою", "пересчитывать с Главной книгой");
    perDocument_ = addCheck("perDocument", "з урахуванням номера документа", "с учетом номера документа");
    quantities_ = addCheck("quantities", "кількісний облік", "количественный учет");
    place_ = addCheck("place", "облік місця", "учет места");
    currency_ = addCheck("currency", "валютний рахунок", "валютный счет");
    visible_ = addCheck("visible", "видимість для всіх", "видимость для всех");
    grid->addWidget(recalc_, 4, 0, 1, 2);
    grid->addWidget(perDocument_, 4, 2, 1, 2);
    grid->addWidget(quantities_, 5, 0, 1, 2);
    grid->addWidget(place_, 5, 2, 1, 2);
    grid->addWidget(currency_, 6, 0, 1, 2);
    grid->addWidget(visible_, 6, 2, 1, 2);
    currencyCode_ = addEdit("valCod", 6);
    equivalent_ = addEdit("equivalent", 9);
    label("Код валюти", "Код валюты", currencyCode_, 7, 0);
    label("Еквівалентний рахунок", "Эквивалентный счет", equivalent_, 7, 2);

    extraBox_ = new QGroupBox(this);
    captions_.push_back({extraBox_, "Додаткова аналітика", "Дополнительная аналитика"});
    auto* extra = new QHBoxLayout(extraBox_);
    extra1_ = addEdit("extra1", 1);
    extra2_ = addEdit("extra2", 1);
    extra->addWidget(extra1_);
    const char* marks[4][3] = {{"extra1Debit", "Дт", "Дт"}, {"extra1Credit", "Кт", "Кт"},
                               {"extra2Debit", "Дт", "Дт"}, {"extra2Credit", "Кт", "Кт"}};
    // addCheck parents each mark to the panel, so it is then moved into the group box. The second
    // letter field goes in before the third mark, giving the order letter 1, Дт, Кт, letter 2, Дт,
    // Кт. Mark i stands for bit i of Reserv byte 2.
    for (int i = 0; i < 4; ++i) {
        extraMarks_[i] = addCheck(marks[i][0], marks[i][1], marks[i][2]);
        extraMarks_[i]->setParent(extraBox_);
        if (i == 2) extra->addWidget(extra2_);
        extra->addWidget(extraMarks_[i]);
    }
    grid->addWidget(extraBox_, 8, 0, 1, 4);

    goodsBox_ = new QGroupBox(this);
    captions_.push_back({goodsBox_, "Матеріальний облік", "Материальный учет"});
    auto* goods = new QGridLayout(goodsBox_);
    goods_ = addCheck("goods", "товарний рахунок", "товарный счет");
    goodsCode_ = new QSpinBox(goodsBox_);
    goodsCode_->setObjectName("goodsCode");
    // The goods code is stored as one byte, so the spin box is limited to 0..255.
    goodsCode_->setRange(0, 255);
    method_ = new QComboBox(goodsBox_);
    method_->setObjectName("method");
    // Method items carry their bit patterns as data, in the order of kMethods.
    for (const auto& m : kMethods) method_->addItem(QString(), m.bits);
    reservation_ = addCheck("reservation", "резервування", "резервирование");
    overspend_ = addCheck("overspend", "дозволено перевитрату", "разрешен перерасход");
    registers_ = addCheck("registers", "реєстри прибуткових і видаткових документів",
                          "реестры приходных и расходных документов");
    goods->addWidget(goods_, 0, 0);
    goods->addWidget(goodsCode_, 0, 1);
    goods->addWidget(method_, 0, 2);
    goods->addWidget(reservation_, 1, 0);
    goods->addWidget(overspend_, 1, 1);
    goods->addWidget(registers_, 1, 2);
    grid->addWidget(goodsBox_, 9, 0, 1, 4);

    // The panel starts with the extra-analytics group hidden, captions in the current language and
    // an empty record shown.
    setVersion2(false);
    retranslate();
    clearRecord();
}

void ChartRecordPanel::retranslate() {
    for (const auto& c : captions_) {
        const QString text = T(c.uk, c.ru);
        if (auto* l = qobject_cast<QLabel*>(c.widget)) l->setText(text);
        else if (auto* b = qobject_cast<QCheckBox*>(c.widget)) b->setText(text);
        else if (auto* g = qobject_cast<QGroupBox*>(c.widget)) g->setTitle(text);
    }
    const Lang lang = UiLanguage();
    // Combo rows are paired with kTypes and kMethods by position, which holds because both combos
    // were filled from those arrays in order.
    for (int i = 0; i < type_->count(); ++i)
        type_->setItemText(i, QString::fromStdString(Chart::TypeName(kTypes[i], lang)));
    for (int i = 0; i < method_->count(); ++i) method_->setItemText(i, T(kMethods[i].uk, kMethods[i].ru));
}

void ChartRecordPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void ChartRecordPanel::setEditable(bool on) {
    // The list of children is gathered on every call, so widgets added later are covered too;
    // labels and group-box frames are left enabled.
    for (auto* w : findChildren<QWidget*>())
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QGroupBox*>(w)) w->setEnabled(on);
}

// Only visibility changes, and the fields inside keep their values.
void ChartRecordPanel::setVersion2(bool on) { extraBox_->setVisible(on); }

// A default record, shown with "/" as the separator; its blank code gives an empty field.
void ChartRecordPanel::clearRecord() { showRecord(ChartRecord(), "/"); }

void ChartRecordPanel::showRecord(const ChartRecord& r, const std::string& separator) {
    code_->setText(r.Code().IsBlank() ? QString() : QString::fromStdString(FormatCode(r.Code(), separator)));
    name_->setText(QString::fromStdString(r.Name()));
    // A type letter that is not in kTypes selects the first item, the blank type.
    const int t = type_->findData(QChar(r.Type()));
    type_->setCurrentIndex(t < 0 ? 0 : t);
    balA_->setText(QString::fromStdString(r.BalanceAsset()));
    balP_->setText(QString::fromStdString(r.BalanceLiability()));
    dir1_->setText(LetterText(r.Directory()));
    dir2_->setText(LetterText(r.Directory2()));
    recalc_->setChecked(r.Has(ChartRecord::kRecalcWithLedger));
    perDocument_->setChecked(r.Has(ChartRecord::kPerDocument));
    quantities_->setChecked(r.Has(ChartRecord::kQuantities));
    place_->setChecked(r.Has(ChartRecord::kPlaceOfStorage));
    currency_->setChecked(r.Has(ChartRecord::kCurrency));
    visible_->setChecked(r.VisibleToAll());
    currencyCode_->setText(QString::fromStdString(r.CurrencyCode()));
    const AccountCode eq = r.EquivalentAccount();
    equivalent_->setText(eq.IsBlank() ? QString() : QString::fromStdString(FormatCode(eq, separator)));
    // Reserv bytes 0 and 1 hold the two extra-analytic letters, and the low four bits of byte 2
    // hold the marks. Bits 0 and 1 are the first letter's Дт and Кт, and bits 2 and 3 the second
    // letter's. A byte 2 of 0x05 ticks the Дт of both letters.
    extra1_->setText(LetterText(static_cast<char>(r.Reserv(0))));
    extra2_->setText(LetterText(static_cast<char>(r.Reserv(1))));
    for (int i = 0; i < 4; ++i) extraMarks_[i]->setChecked((r.Reserv(2) >> i) & 1);
    goods_->setChecked(r.Has(ChartRecord::kGoods));
    goodsCode_->setValue(r.GoodsCode());
    const std::uint8_t g = r.GoodsSettings();
    // The method is found by masking the goods byte with kWriteOffMethodBits; a value that matches
    // no item falls back to FIFO at index 0.
    const int m = method_->findData(g & ChartRecord::kWriteOffMethodBits);
    method_->setCurrentIndex(m < 0 ? 0 : m);
    reservation_->setChecked(g & kReservation);
    overspend_->setChecked(g & kOverspend);
    registers_->setChecked(g & kRegisters);
}

// The code text is returned trimmed but not parsed, and applyTo does not change the record's code.
std::string ChartRecordPanel::codeText() const { return code_->text().trimmed().toStdString(); }

// Turns the current item's QChar data back into its one-byte type letter.
char ChartRecordPanel::typeLetter() const { return type_->currentData().toChar().toLatin1(); }

// The record is taken by value: fields the form shows are overwritten, and everything else,
// including the code, is kept from the argument.
ChartRecord ChartRecordPanel::applyTo(ChartRecord r, const std::string& separator) const {
    r.SetName(name_->text().toStdString());
    r.SetType(typeLetter());
    r.SetBalanceAsset(balA_->text().trimmed().toStdString());
    r.SetBalanceLiability(balP_->text().trimmed().toStdString());
    r.SetDirectory(LetterByte(dir1_));
    r.SetDirectory2(LetterByte(dir2_));
    r.Set(ChartRecord::kRecalcWithLedger, recalc_->isChecked());
    r.Set(ChartRecord::kPerDocument, perDocument_->isChecked());
    r.Set(ChartRecord::kQuantities, quantities_->isChecked());
    r.Set(ChartRecord::kPlaceOfStorage, place_->isChecked());
    r.Set(ChartRecord::kCurrency, currency_->isChecked());
    r.Set(ChartRecord::kGoods, goods_->isChecked());
    r.SetVisibleToAll(visible_->isChecked());
    // The currency code is passed untrimmed, unlike the balance sections above.
    r.SetCurrencyCode(currencyCode_->text().toStdString());
    const std::string eq = equivalent_->text().trimmed().toStdString();
    // An empty equivalent field gives a blank code; any other text is parsed with the given
    // separator.
    r.SetEquivalentAccount(eq.empty() ? AccountCode() : ParseCode(eq, separator));
    // isHidden is tested rather than isVisible, so a panel not yet on screen still saves the extra
    // analytics when version 2 is on.
    if (!extraBox_->isHidden()) {
        r.SetReserv(0, static_cast<std::uint8_t>(LetterByte(extra1_)));
        r.SetReserv(1, static_cast<std::uint8_t>(LetterByte(extra2_)));
        // Only the four mark bits come from the boxes, and the high four bits of byte 2 are kept:
        // an old 0xA3 with only the first box ticked becomes 0xA1.
        std::uint8_t marks = r.Reserv(2) & 0xF0;
        for (int i = 0; i < 4; ++i)
            if (extraMarks_[i]->isChecked()) marks |= static_cast<std::uint8_t>(1u << i);
        r.SetReserv(2, marks);
    }
    r.SetGoodsCode(static_cast<std::uint8_t>(goodsCode_->value()));
    // The method bits and the three flags are cleared and then set again from the widgets, while
    // any other bits of the goods byte are kept.
    std::uint8_t g = r.GoodsSettings() & ~(ChartRecord::kWriteOffMethodBits | kReservation | kOverspend | kRegisters);
    g |= static_cast<std::uint8_t>(method_->currentData().toUInt());
    if (reservation_->isChecked()) g |= kReservation;
    if (overspend_->isChecked()) g |= kOverspend;
    if (registers_->isChecked()) g |= kRegisters;
    // The goods byte is written back as Reserv byte 4.
    r.SetReserv(4, g);
    // Normalize is called on the finished record, so it sees every field the form has set.
    r.Normalize();
    return r;
}

} // namespace srw::ui
