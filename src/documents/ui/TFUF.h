#pragma once
// The parameter dialog: one labelled input per question of a template's
// ask-all block. Enter moves to the next input and on the last one is OK;
// Escape cancels. A number or date answer that does not read keeps the
// dialog open with the message under the inputs.

#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

#include "documents/ParameterForm.h"
#include "templates/TRep.h"

class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace srw::ui {

class TFUF : public QDialog {
    Q_OBJECT
public:
    explicit TFUF(QWidget* parent = nullptr, NumberFormat format = {});

    void AddQuestion(const ParameterQuestion& question);
    // The answers after OK; nullopt when the dialog was cancelled.
    const std::optional<ParameterAnswers>& answers() const { return answers_; }
    // "name=value" CR LF per question; empty when cancelled.
    QString Answers() const;

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();

    ParameterForm form_;
    std::optional<ParameterAnswers> answers_;
    std::vector<QLineEdit*> inputs_;
    QLabel* instruction_;
    QGridLayout* grid_;
    QLabel* error_;
    QDialogButtonBox* buttons_;
};

// Asks every question in one dialog and returns the answers in question
// order, or nullopt when the user cancelled. Without questions nothing is
// shown and the answer list is empty. An empty title gives the usual
// "Параметры".
std::optional<ParameterAnswers> AskParameters(QWidget* parent, const QString& title,
                                              const std::vector<ParameterQuestion>& questions,
                                              NumberFormat format = {});

// The same for the interpreter's "$ASKALL" block (RepContext::askAll):
// fills each question's answer; false when cancelled, and then no answer
// is touched.
bool AskRepQuestions(QWidget* parent, std::vector<RepQuestion>& questions, NumberFormat format = {});

} // namespace srw::ui
