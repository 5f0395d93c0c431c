/*
 * Builds the window's menu bar and tool bar from the MainMenuEntries and ToolBarEntries tables,
 * and turns every menu command, hidden-item shortcut and button click into the one `command`
 * signal carrying the entry's MenuId. The constructor fills four hashes keyed by the id cast to
 * int. The accessors, setEnabled, setVisible and relabel later look up those hashes. relabel
 * rereads the same tables, so captions follow the interface language, and setHints stores the hint
 * flag and relabels at once.
 */
#include "shell/ui/MainMenuBar.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "storage/ui/Icons.h"
#include "storage/ui/UiText.h"

namespace srw::ui {

namespace {

// Icons by meaning (docs/ui.md), from the program's one icon theme.
const char* IconName(MenuId id) {
    // Ids without an icon name fall to nullptr, which ButtonIcon turns into an empty icon; two ids
    // share the refresh icon.
    switch (id) {
    case MenuId::Operations: return "view-pim-journal";
    case MenuId::Documents: return "document-multiple";
    case MenuId::Turnover: return "view-financial-list";
    case MenuId::BalanceAudit: return "view-financial-budget";
    case MenuId::JournalSetup: return "view-calendar-journal";
    case MenuId::TransactionDirectory: return "view-list-tree";
    case MenuId::ChartOfAccounts: return "view-financial-account";
    case MenuId::Directories: return "x-office-address-book";
    case MenuId::Print: return "document-print";
    case MenuId::Copy: return "edit-copy";
    case MenuId::RecalculateReports: return "view-refresh";
    case MenuId::Settings: return "configure";
    case MenuId::HelpContents: return "help-contents";
    case MenuId::Calculator: return "accessories-calculator";
    case MenuId::Calendar: return "view-calendar";
    case MenuId::Editor: return "accessories-text-editor";
    case MenuId::Exit: return "application-exit";
    case MenuId::About: return "help-about";
    case MenuId::Recalculate: return "view-refresh";
    default: return nullptr;
    }
}

QIcon ButtonIcon(MenuId id) {
    const char* name = IconName(id);
    return name ? Icon(name) : QIcon();
}

// The caption in the interface language, taken from the entry's two texts.
QString Caption(const MenuEntry& e) { return T(e.uk, e.ru); }

} // namespace

MainMenuBar::MainMenuBar(QMainWindow* window, QToolBar* toolBar) : QObject(window) {
    for (const MenuEntry& e : MainMenuEntries()) {
        // Parents are looked up among the submenus already built, so an entry must follow its
        // submenu in the table. An entry whose parent is not found (nullptr) goes onto the menu
        // bar itself, and a separator whose parent is not found is dropped.
        QMenu* parentMenu = menus_.value(static_cast<int>(e.parent));
        QAction* action = nullptr;
        switch (e.kind) {
        case MenuKind::Separator:
            if (parentMenu) parentMenu->addSeparator();
            continue;
        case MenuKind::Submenu: {
            QMenu* m = parentMenu ? parentMenu->addMenu(Caption(e)) : window->menuBar()->addMenu(Caption(e));
            // Recorded so that later entries naming this id as their parent land inside this
            // submenu.
            menus_.insert(static_cast<int>(e.id), m);
            action = m->menuAction();
            break;
        }
        case MenuKind::Command:
            action = parentMenu ? parentMenu->addAction(Caption(e)) : window->menuBar()->addAction(Caption(e));
            action->setIcon(ButtonIcon(e.id));
            // The id is captured by value; every command path ends in the same signal.
            connect(action, &QAction::triggered, this, [this, id = e.id] { emit command(id); });
            break;
        }
        // Separators have already left the loop, so `action` is set here for both submenus and
        // commands.
        if (e.hidden) {
            // A hidden action does not answer its shortcut, so the keys live
            // on a separate action of the window that is in no menu.
            action->setVisible(false);
            // An empty shortcut string means no keys, and no extra window action is created.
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
        // Submenus are stored by their menuAction(), so setEnabled and relabel reach them like
        // commands.
        actions_.insert(static_cast<int>(e.id), action);
    }
    for (const MenuEntry& e : ToolBarEntries()) {
        if (e.kind == MenuKind::Separator) {
            toolBar->addSeparator();
            continue;
        }
        QAction* b = toolBar->addAction(ButtonIcon(e.id), Caption(e));
        b->setToolTip(Caption(e));
        // The object name comes from the numeric id: an id of value 7 gives "button7".
        b->setObjectName(QStringLiteral("button%1").arg(static_cast<int>(e.id)));
        connect(b, &QAction::triggered, this, [this, id = e.id] { emit command(id); });
        buttons_.insert(static_cast<int>(e.id), b);
    }
}

// Keeps the menu item, the tool-bar button and the hidden-keys action in step; any of them may be
// absent.
void MainMenuBar::setEnabled(MenuId id, bool on) {
    if (QAction* a = action(id)) a->setEnabled(on);
    if (QAction* b = button(id)) b->setEnabled(on);
    if (QAction* k = shortcuts_.value(static_cast<int>(id))) k->setEnabled(on);
}

// Only the menu item changes; the button and the hidden-keys action keep their visibility.
void MainMenuBar::setVisible(MenuId id, bool on) {
    if (QAction* a = action(id)) a->setVisible(on);
}

void MainMenuBar::relabel() {
    for (const MenuEntry& e : MainMenuEntries()) {
        if (e.kind == MenuKind::Separator) continue;
        // For a submenu the stored menuAction carries the title, so this renames the submenu too.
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

// The flag is read only in relabel, so relabel runs at once to apply it to the existing buttons.
void MainMenuBar::setHints(bool on) {
    hints_ = on;
    relabel();
}

} // namespace srw::ui
