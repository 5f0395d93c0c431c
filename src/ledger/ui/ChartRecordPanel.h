#pragma once
// The panel under the chart grid that edits one account: code, name, type,
// balance sections, the flags, the analytic directories, the currency
// settings of an off-balance currency account, the extra analytics of
// version 2 and the goods settings. It only moves values between a
// ChartRecord and its controls; the rules of saving are TFPlan's.

#include <QWidget>
#include <string>
#include <vector>

#include "ledger/ChartRecord.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;

namespace srw::ui {

class ChartRecordPanel : public QWidget {
    Q_OBJECT
public:
    explicit ChartRecordPanel(QWidget* parent = nullptr);

    // Fills the controls; `separator` is the account separator of the settings.
    void showRecord(const ChartRecord& record, const std::string& separator);
    // Empty controls for a new account.
    void clearRecord();
    // The code as typed (UTF-8).
    std::string codeText() const;
    // The type letter chosen, or ' ' when none.
    char typeLetter() const;
    // `base` with every field of the panel written into it, except the code
    // and the opening balances.
    ChartRecord applyTo(ChartRecord base, const std::string& separator) const;

    void setEditable(bool on);
    // The extra analytics exist in version 2 only.
    void setVersion2(bool on);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    QLineEdit* addEdit(const char* name, int maxLength);
    QCheckBox* addCheck(const char* name, const char* uk, const char* ru);

    struct Caption {
        QWidget* widget;
        const char* uk;
        const char* ru;
    };
    std::vector<Caption> captions_;

    QLineEdit* code_;
    QLineEdit* name_;
    QComboBox* type_;
    QLineEdit* balA_;
    QLineEdit* balP_;
    QLineEdit* dir1_;
    QLineEdit* dir2_;
    QCheckBox* recalc_;
    QCheckBox* perDocument_;
    QCheckBox* quantities_;
    QCheckBox* place_;
    QCheckBox* currency_;
    QCheckBox* visible_;
    QLineEdit* currencyCode_;
    QLineEdit* equivalent_;
    QGroupBox* extraBox_;
    QLineEdit* extra1_;
    QLineEdit* extra2_;
    QCheckBox* extraMarks_[4];
    QGroupBox* goodsBox_;
    QCheckBox* goods_;
    QSpinBox* goodsCode_;
    QComboBox* method_;
    QCheckBox* reservation_;
    QCheckBox* overspend_;
    QCheckBox* registers_;
};

} // namespace srw::ui
