#include "shell/ui/MainMenuBar.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

#include "storage/ui/UiText.h"

namespace srw::ui {

namespace {

QIcon ButtonIcon(MenuId id) {
    QStyle* style = QApplication::style();
    switch (id) {
    case MenuId::Operations: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    case MenuId::Documents: return style->standardIcon(QStyle::SP_FileIcon);
    case MenuId::Turnover: return style->standardIcon(QStyle::SP_FileDialogListView);
    case MenuId::BalanceAudit: return style->standardIcon(QStyle::SP_FileDialogInfoView);
    case MenuId::JournalSetup: return style->standardIcon(QStyle::SP_FileDialogContentsView);
    case MenuId::TransactionDirectory: return style->standardIcon(QStyle::SP_DirLinkIcon);
    case MenuId::ChartOfAccounts: return style->standardIcon(QStyle::SP_DirIcon);
    case MenuId::Directories: return style->standardIcon(QStyle::SP_DirOpenIcon);
    case MenuId::Print: return style->standardIcon(QStyle::SP_DialogSaveButton);
    case MenuId::Copy: return style->standardIcon(QStyle::SP_FileLinkIcon);
    case MenuId::RecalculateReports: return style->standardIcon(QStyle::SP_BrowserReload);
    case MenuId::Settings: return style->standardIcon(QStyle::SP_FileDialogInfoView);
    default: return {};
    }
}

QString Caption(const MenuEntry& e) { return T(e.uk, e.ru); }

} // namespace

MainMenuBar::MainMenuBar(QMainWindow* window, QToolBar* toolBar) : QObject(window) {
    for (const MenuEntry& e : MainMenuEntries()) {
        QMenu* parentMenu = menus_.value(static_cast<int>(e.parent));
        QAction* action = nullptr;
        switch (e.kind) {
        case MenuKind::Separator:
            if (parentMenu) parentMenu->addSeparator();
            continue;
        case MenuKind::Submenu: {
            QMenu* m = parentMenu ? parentMenu->addMenu(Caption(e)) : window->menuBar()->addMenu(Caption(e));
            menus_.insert(static_cast<int>(e.id), m);
            action = m->menuAction();
            break;
        }
        case MenuKind::Command:
            action = parentMenu ? parentMenu->addAction(Caption(e)) : window->menuBar()->addAction(Caption(e));
            connect(action, &QAction::triggered, this, [this, id = e.id] { emit command(id); });
            break;
        }
        if (e.hidden) {
            // A hidden action does not answer its shortcut, so the keys live
            // on a separate action of the window that is in no menu.
            action->setVisible(false);
            if (*e.shortcut) {
                auto* keys = new QAction(window);
                keys->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
                window->addAction(keys);
                connect(keys, &QAction::triggered, this, [this, id = e.id] { emit command(id); });
                shortcuts_.insert(static_cast<int>(e.id), keys);
            }
        } else if (*e.shortcut) {
            action->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
        }
        actions_.insert(static_cast<int>(e.id), action);
    }
    for (const MenuEntry& e : ToolBarEntries()) {
        if (e.kind == MenuKind::Separator) {
            toolBar->addSeparator();
            continue;
        }
        QAction* b = toolBar->addAction(ButtonIcon(e.id), Caption(e));
        b->setToolTip(Caption(e));
        b->setObjectName(QStringLiteral("button%1").arg(static_cast<int>(e.id)));
        connect(b, &QAction::triggered, this, [this, id = e.id] { emit command(id); });
        buttons_.insert(static_cast<int>(e.id), b);
    }
}

void MainMenuBar::setEnabled(MenuId id, bool on) {
    if (QAction* a = action(id)) a->setEnabled(on);
    if (QAction* b = button(id)) b->setEnabled(on);
    if (QAction* k = shortcuts_.value(static_cast<int>(id))) k->setEnabled(on);
}

void MainMenuBar::setVisible(MenuId id, bool on) {
    if (QAction* a = action(id)) a->setVisible(on);
}

void MainMenuBar::relabel() {
    for (const MenuEntry& e : MainMenuEntries()) {
        if (e.kind == MenuKind::Separator) continue;
        if (QAction* a = action(e.id)) a->setText(Caption(e));
    }
    for (const MenuEntry& e : ToolBarEntries()) {
        if (QAction* b = button(e.id)) {
            b->setText(Caption(e));
            // A space, not an empty text: an empty tool tip falls back to the text.
            b->setToolTip(hints_ ? Caption(e) : QStringLiteral(" "));
        }
    }
}

} // namespace srw::ui

namespace srw::ui {

void MainMenuBar::setHints(bool on) {
    hints_ = on;
    relabel();
}

} // namespace srw::ui
