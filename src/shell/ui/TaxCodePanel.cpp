/*
 * Implements the taxpayer-code dialog, whose convert works in either direction depending on
 * whether the code field is empty. With an empty code, the birth date is turned into code text by
 * TaxpayerCodeDays and the sex field is cleared. Otherwise DecodeTaxpayerCode fills in the date
 * and sex, or the sex field shows a "not a code" message. Show and hide events set and clear a
 * hint on the StatusSink; only a reference to it is held, so it must outlive the panel.
 */
#include "shell/ui/TaxCodePanel.h"

#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shell/TaxpayerCode.h"
#include "storage/common/StatusSink.h"
#include "storage/ui/UiText.h"

namespace srw::ui {

TaxCodePanel::TaxCodePanel(StatusSink& status, QWidget* parent) : QDialog(parent), status_(status) {
    setObjectName(QStringLiteral("TaxCodePanel"));
    codeLabel_ = new QLabel(this);
    code_ = new QLineEdit(this);
    code_->setObjectName(QStringLiteral("Code"));
    code_->setMaxLength(10);
    birthLabel_ = new QLabel(this);
    birth_ = new QDateEdit(this);
    birth_->setObjectName(QStringLiteral("Birth"));
    birth_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // The date field cannot go before 1900-01-01 and starts at 1970-01-01 until a code is decoded
    // or setBirth is called.
    birth_->setMinimumDate(QDate(1900, 1, 1));
    birth_->setDate(QDate(1970, 1, 1));
    sexLabel_ = new QLabel(this);
    sex_ = new QLineEdit(this);
    sex_->setObjectName(QStringLiteral("Sex"));
    // Filled only by convert.
    sex_->setReadOnly(true);
    convert_ = new QPushButton(this);
    convert_->setDefault(true);
    codeLabel_->setBuddy(code_);
    birthLabel_->setBuddy(birth_);

    auto* form = new QFormLayout(this);
    form->addRow(codeLabel_, code_);
    form->addRow(birthLabel_, birth_);
    form->addRow(sexLabel_, sex_);
    form->addRow(convert_);
    connect(convert_, &QPushButton::clicked, this, &TaxCodePanel::convert);
    retranslate();
}

void TaxCodePanel::convert() {
    // Surrounding spaces are dropped, so a field holding only spaces counts as empty and takes the
    // date-to-code path.
    const std::string code = code_->text().trimmed().toStdString();
    if (code.empty()) {
        const QDate d = birth_->date();
        // The generated code replaces the field text, so pressing convert again decodes it.
        code_->setText(QString::fromStdString(TaxpayerCodeDays(Date(d.year(), d.month(), d.day()))));
        sex_->clear();
        return;
    }
    const TaxpayerCodeInfo info = DecodeTaxpayerCode(code);
    // A zero or invalid decoded date marks the text as not a code; the date field keeps its
    // previous value.
    if (info.birth.isZero() || !info.birth.isValid()) {
        sex_->setText(T("не код", "не код"));
        return;
    }
    birth_->setDate(QDate(info.birth.year(), info.birth.month(), info.birth.day()));
    // The sex text is shown as DecodeTaxpayerCode returned it.
    sex_->setText(QString::fromStdString(info.sex));
}

QString TaxCodePanel::code() const { return code_->text(); }
QDate TaxCodePanel::birth() const { return birth_->date(); }
QString TaxCodePanel::sex() const { return sex_->text(); }
void TaxCodePanel::setCode(const QString& code) { code_->setText(code); }
void TaxCodePanel::setBirth(const QDate& date) { birth_->setDate(date); }

void TaxCodePanel::retranslate() {
    setWindowTitle(T("податковий номер", "налог.номер"));
    codeLabel_->setText(T("код платника податків", "код налогоплательщика"));
    birthLabel_->setText(T("дата народження", "дата рождения"));
    sexLabel_->setText(T("стать", "пол"));
    convert_->setText(T("перетворити", "преобразовать"));
}

void TaxCodePanel::showEvent(QShowEvent* event) {
    status_.ShowStatus(T("Введіть код платника та дізнаєтесь про його день народження!",
                         "Введите код налогоплательщика и узнаете его день рождения!")
                           .toStdString());
    QDialog::showEvent(event);
}

void TaxCodePanel::hideEvent(QHideEvent* event) {
    // Clears the hint set in showEvent.
    status_.ShowStatus("");
    QDialog::hideEvent(event);
}

void TaxCodePanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

} // namespace srw::ui
