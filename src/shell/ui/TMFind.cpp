/*
 * Builds the modeless find dialog: a search text, three radio pairs (direction, start point, area)
 * and two check boxes on a grid. Pressing the find button packs the widget states into a Request
 * and emits findRequested; the dialog does no searching itself. The button is enabled only while
 * the text is non-empty. retranslate relabels everything, both at construction and on each
 * language change.
 */
#include "shell/ui/TMFind.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "storage/ui/UiText.h"

namespace srw::ui {

namespace {
// Makes a group box holding two radio buttons and hands them back through the reference
// parameters. They are mutually exclusive because they share the box as parent. The first starts
// checked, so the defaults are forward, from the cursor and everywhere.
QGroupBox* Pair(QWidget* parent, QRadioButton*& a, QRadioButton*& b) {
    auto* box = new QGroupBox(parent);
    auto* l = new QVBoxLayout(box);
    a = new QRadioButton(box);
    b = new QRadioButton(box);
    a->setChecked(true);
    l->addWidget(a);
    l->addWidget(b);
    return box;
}
} // namespace

TMFind::TMFind(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TMFind"));
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("FindText"));
    direction_ = Pair(this, forward_, backward_);
    origin_ = Pair(this, fromCursor_, wholeText_);
    area_ = Pair(this, everywhere_, selection_);
    case_ = new QCheckBox(this);
    words_ = new QCheckBox(this);
    find_ = new QPushButton(this);
    find_->setDefault(true);
    close_ = new QPushButton(this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(text_, 0, 0, 1, 3);
    grid->addWidget(direction_, 1, 0);
    grid->addWidget(origin_, 1, 1);
    grid->addWidget(area_, 1, 2);
    grid->addWidget(case_, 2, 0, 1, 2);
    grid->addWidget(words_, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(find_);
    buttons->addWidget(close_);
    grid->addLayout(buttons, 4, 0, 1, 3);

    // Disabled because the text starts empty; the lambda then keeps the button enabled exactly
    // while there is text, including text put in by setText.
    find_->setEnabled(false);
    connect(text_, &QLineEdit::textChanged, find_, [this](const QString& t) { find_->setEnabled(!t.isEmpty()); });
    connect(find_, &QPushButton::clicked, this, [this] {
        // request() is read before the start point is switched below, so this search still honours
        // a chosen "whole text".
        emit findRequested(request());
        // After a search from the start the next one goes on from the match.
        fromCursor_->setChecked(true);
    });
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    retranslate();
}

// Only the second button of each pair is read, since the first is its complement.
TMFind::Request TMFind::request() const {
    Request r;
    r.text = text_->text();
    r.backward = backward_->isChecked();
    r.wholeText = wholeText_->isChecked();
    r.selectionOnly = selection_->isChecked();
    r.caseSensitive = case_->isChecked();
    r.wholeWords = words_->isChecked();
    return r;
}

// Selected so that typing replaces the proposed text.
void TMFind::setText(const QString& text) {
    text_->setText(text);
    text_->selectAll();
}

void TMFind::retranslate() {
    setWindowTitle(T("Пошук", "Поиск"));
    text_->setPlaceholderText(T("що шукати", "что искать"));
    direction_->setTitle(T("напрямок", "направление"));
    forward_->setText(T("вперед", "вперед"));
    backward_->setText(T("назад", "назад"));
    origin_->setTitle(T("початок", "начало"));
    fromCursor_->setText(T("від курсора", "от курсора"));
    wholeText_->setText(T("весь текст", "весь текст"));
    area_->setTitle(T("область", "область"));
    everywhere_->setText(T("усе", "все"));
    selection_->setText(T("виділене", "выделенное"));
    case_->setText(T("враховувати регістр", "учитывать регистр"));
    words_->setText(T("лише цілі слова", "только целые слова"));
    find_->setText(T("знайти", "найти"));
    close_->setText(T("закрити", "закрыть"));
}

void TMFind::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

} // namespace srw::ui
