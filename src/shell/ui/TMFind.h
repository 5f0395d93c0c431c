#pragma once
// The find dialog of the windows' searches: the text, the direction, whether
// to look through the whole text or from the cursor on, and the area (the
// whole window or the selection / current column, as the window means it).
// Modeless: the window that owns it connects `findRequested`.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace srw::ui {

class TMFind : public QDialog {
    Q_OBJECT
public:
    struct Request {
        QString text;
        bool backward = false;
        bool wholeText = false;      // from the start (or end) rather than from the cursor
        bool selectionOnly = false;  // only the selected area
        bool caseSensitive = false;
        bool wholeWords = false;
    };

    explicit TMFind(QWidget* parent = nullptr);

    Request request() const;
    void setText(const QString& text);

signals:
    void findRequested(const srw::ui::TMFind::Request& request);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLineEdit* text_;
    QGroupBox* direction_;
    QRadioButton* forward_;
    QRadioButton* backward_;
    QGroupBox* origin_;
    QRadioButton* fromCursor_;
    QRadioButton* wholeText_;
    QGroupBox* area_;
    QRadioButton* everywhere_;
    QRadioButton* selection_;
    QCheckBox* case_;
    QCheckBox* words_;
    QPushButton* find_;
    QPushButton* close_;
};

} // namespace srw::ui
