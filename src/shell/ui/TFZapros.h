#pragma once
// The prompt dialog "Запрос": asks for a number, a text or a choice from a
// list. A number is read the way typed numbers are everywhere (a comma or a
// point, spaces and apostrophes as grouping); what is not a number keeps the
// dialog open with a message under the field.

#include <QDialog>
#include <QStringList>

#include "storage/common/NumberFormat.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace srw::ui {

class TFZapros : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Text, Number, Choice };

    explicit TFZapros(QWidget* parent = nullptr);

    void askText(const QString& question, const QString& value = {});
    void askNumber(const QString& question, double value = 0.0, const NumberFormat& format = {});
    void askChoice(const QString& question, const QStringList& items, int current = 0);

    Mode mode() const { return mode_; }
    QString text() const;
    double number() const { return number_; }
    int choice() const;  // row of the list, -1 for none

    void accept() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void setMode(Mode mode, const QString& question);

    Mode mode_ = Mode::Text;
    NumberFormat format_;
    double number_ = 0.0;
    QLabel* question_;
    QLineEdit* edit_;
    QComboBox* list_;
    QLabel* error_;
    QDialogButtonBox* buttons_;
};

} // namespace srw::ui
