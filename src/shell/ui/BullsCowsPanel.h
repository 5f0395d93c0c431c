#pragma once
// The logic game panel ("Быки и коровы", Ctrl+Alt+B).

#include <QDialog>

#include "shell/BullsAndCows.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace srw::ui {

class BullsCowsPanel : public QDialog {
    Q_OBJECT
public:
    explicit BullsCowsPanel(QWidget* parent = nullptr);
    // Play against a known secret (tests).
    void setGame(const BullsAndCows& game);

    void guess(const QString& text);
    QStringList history() const;
    QString message() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void newGame();

    BullsAndCows game_;
    QLabel* rules_;
    QLineEdit* edit_;
    QPushButton* check_;
    QPushButton* again_;
    QListWidget* list_;
    QLabel* message_;
};

} // namespace srw::ui
