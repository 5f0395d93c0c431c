#pragma once
// The taxpayer-code panel of the help menu (reached by Ctrl+Alt+N): type a
// code and get the birth date and sex, or leave the code empty and turn a
// date into the five digits a code begins with. While it is open the status
// line invites the user; closing it clears the line.

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace srw {
class StatusSink;
}

namespace srw::ui {

class TaxCodePanel : public QDialog {
    Q_OBJECT
public:
    TaxCodePanel(StatusSink& status, QWidget* parent = nullptr);

    void convert();
    QString code() const;
    QDate birth() const;
    QString sex() const;
    void setCode(const QString& code);
    void setBirth(const QDate& date);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void retranslate();

    StatusSink& status_;
    QLabel* codeLabel_;
    QLineEdit* code_;
    QLabel* birthLabel_;
    QDateEdit* birth_;
    QLabel* sexLabel_;
    QLineEdit* sex_;
    QPushButton* convert_;
};

} // namespace srw::ui
