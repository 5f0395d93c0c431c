/*
 * Shows, as a modal list, the transactions a recalculation met with accounts missing from the
 * chart, through WrongTranModel in a read-only, row-selecting table. The constructor takes the
 * WrongTranList, lays out caption, month label, red warning, grid and three buttons, then labels
 * and centres itself. Copy goes to the given Clipboard or, without one, to the system clipboard.
 * The find button stays disabled until setFindErrors installs a non-empty hook. Labels and headers
 * are rebuilt on each language change.
 */
#include "balances/ui/TFshError.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include "balances/ui/WrongTranModel.h"
#include "storage/common/Clipboard.h"
#include "storage/ui/UiText.h"

namespace srw::ui {

TFshError::TFshError(WrongTranList list, Clipboard* clipboard, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), clipboard_(clipboard) {
    setObjectName("TFshError");
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);

    Caption = new QLabel(panel);
    Caption->setObjectName("Caption");
    QFont bold = Caption->font();
    bold.setBold(true);
    Caption->setFont(bold);
    QFont ten = font();
    ten.setPointSize(10);
    Label2 = new QLabel(panel);
    Label2->setObjectName("Label2");
    Label2->setFont(ten);
    Label1 = new QLabel(panel);
    Label1->setObjectName("Label1");
    Label1->setFont(ten);
    Label1->setWordWrap(true);
    Label1->setStyleSheet("color: red");

    model_ = new WrongTranModel(this);
    model_->setList(std::move(list));
    Grid = new QTableView(panel);
    Grid->setObjectName("Grid");
    Grid->setModel(model_);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setStretchLastSection(true);
    // Columns are sized after the model is set, so that they fit the list's contents.
    Grid->resizeColumnsToContents();
    Grid->setMinimumSize(560, 180);

    FindButton = new QPushButton(panel);
    FindButton->setObjectName("FindButton");
    FindButton->setEnabled(false);
    CopyButton = new QPushButton(panel);
    CopyButton->setObjectName("CopyButton");
    ExitButton = new QPushButton(panel);
    ExitButton->setObjectName("ExitButton");
    ExitButton->setDefault(true);
    CopyAction = new QAction(this);
    CopyAction->setObjectName("CopyAction");
    CopyAction->setShortcut(QKeySequence::Copy);
    // With window context, Ctrl+C copies the list from anywhere in the window, not only from the
    // grid.
    CopyAction->setShortcutContext(Qt::WindowShortcut);
    addAction(CopyAction);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FindButton);
    buttons->addWidget(CopyButton);
    buttons->addStretch();
    buttons->addWidget(ExitButton);
    auto* inner = new QVBoxLayout(panel);
    inner->addWidget(Caption);
    inner->addWidget(Label2);
    inner->addWidget(Label1);
    inner->addWidget(Grid, 1);
    inner->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);

    // The exit button rejects the dialog, the same as Escape does.
    connect(ExitButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(CopyButton, &QPushButton::clicked, this, &TFshError::copyToClipboard);
    connect(CopyAction, &QAction::triggered, this, &TFshError::copyToClipboard);
    connect(FindButton, &QPushButton::clicked, this, [this] {
        if (!find_) return;
        // The month is read before accept, and the search is started only after the dialog has
        // been closed.
        const int month = model_->list().Month();
        accept();
        find_(month);
    });
    Relabel();
    adjustSize();
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFshError::setFindErrors(std::function<void(int)> find) {
    find_ = std::move(find);
    // An empty function disables the button again.
    FindButton->setEnabled(static_cast<bool>(find_));
}

void TFshError::copyToClipboard() {
    // The current local time, as day.month.year hour:minute, is passed to CopyText together with
    // the interface language.
    const std::string at = QDateTime::currentDateTime().toString("dd.MM.yyyy hh:mm").toStdString();
    const std::string text = model_->list().CopyText(UiLanguage(), at);
    if (clipboard_) clipboard_->SetText(text);
    else QApplication::clipboard()->setText(QString::fromStdString(text));
}

void TFshError::Relabel() {
    const Lang lang = UiLanguage();
    const QString caption = QString::fromStdString(WrongTranList::Caption(lang));
    setWindowTitle(caption);
    Caption->setText(caption);
    Label2->setText(QString::fromStdString(model_->list().MonthLabel(lang)));
    Label1->setText(QString::fromStdString(WrongTranList::Warning(lang)));
    FindButton->setText(T("пошук помилок у проводках", "Поиск ошибок в проводках"));
    CopyButton->setText(T("копіювати", "копировать"));
    ExitButton->setText(T("вийти", "Выход"));
    // The shortcut action mirrors the copy button's text.
    CopyAction->setText(CopyButton->text());
    // The grid headers are re-read in the new language too.
    model_->relabel();
}

void TFshError::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Relabel();
    QDialog::changeEvent(event);
}

} // namespace srw::ui
