#pragma once
// The calculator: a small window that stays on top of the others, computes
// a line with EvalNumber (so template names, constants and prompts work in
// it), shows the result with 0-8 decimals, keeps a history, and pastes the
// result into the edit field or grid cell the user was working in.
//
// Pasting needs to know where the user was before coming here: the window
// follows the application's focus and remembers the last line edit or item
// view that got focus in any other window. A line edit gets the text
// inserted at its cursor; a grid gets it written into its current cell when
// the cell is editable.
//
// Keyboard: Enter computes, Esc hides, Ctrl+Enter or F9 pastes, Ctrl+Del
// clears the history; the same commands are on the window's context menu.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "storage/common/NumberFormat.h"
#include "templates/NameResolver.h"

class QAction;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QSpinBox;
class QStringListModel;

namespace srw {
class NumberEvaluator;
class UserPrompt;
}

namespace srw::ui {

class TFCalc : public QWidget {
    Q_OBJECT
public:
    explicit TFCalc(QWidget* parent = nullptr);
    ~TFCalc() override;

    // The names of the expression (the template interpreter's resolver);
    // without one, names are 0 and only prompts mean anything.
    void SetResolver(NameResolver* names);
    void SetNumberFormat(const NumberFormat& fmt);
    // Who asks the "?" questions; by default a dialog of this window.
    void SetPrompt(UserPrompt* prompt);

    // Computes `line` as if typed and Enter pressed; false on failure.
    bool Calculate(const QString& line);
    void SetDecimals(int decimals);
    int Decimals() const;

    bool HasResult() const { return hasResult_; }
    double Value() const { return value_; }
    // The result as shown (thousands separators) and as pasted (none).
    QString ResultText() const;
    QString PasteText() const;
    // "expression = result" lines, oldest first.
    QStringList History() const;
    // Where the next paste goes; null when no field is known.
    QWidget* PasteTarget() const { return target_; }

public slots:
    void Evaluate();
    bool PasteResult();
    void ClearHistory();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Entry {
        QString expression;
        double value;
    };

    void Retranslate();
    void ShowResult();
    void RebuildHistory();
    void RecallHistory(const QModelIndex& index);
    void OnFocusChanged(QWidget* old, QWidget* now);
    QString Format(double v, bool grouped) const;
    void SetStatus(const QString& text, bool error);

    NumberFormat fmt_;
    std::unique_ptr<UserPrompt> ownPrompt_;
    std::unique_ptr<NumberEvaluator> eval_;
    std::vector<Entry> entries_;
    bool hasResult_ = false;
    double value_ = 0;
    QPointer<QWidget> target_;

    QLabel* exprLabel_;
    QLineEdit* expr_;
    QPushButton* evalButton_;
    QLabel* resultLabel_;
    QLineEdit* result_;
    QLabel* decimalsLabel_;
    QSpinBox* decimals_;
    QLabel* historyLabel_;
    QListView* historyView_;
    QStringListModel* history_;
    QPushButton* pasteButton_;
    QPushButton* clearButton_;
    QLabel* status_;
    QAction* evalAction_;
    QAction* pasteAction_;
    QAction* clearAction_;
    QAction* hideAction_;
};

} // namespace srw::ui
