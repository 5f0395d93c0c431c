#pragma once
// The main menu and the tool bar built from the table of MainMenu.h: one
// QAction per command, one QMenu per submenu, all relabelled from the table
// when the interface language changes. The owner connects `triggered` and
// decides what is enabled and visible.

#include <QHash>
#include <QObject>

#include "shell/MainMenu.h"

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace srw::ui {

class MainMenuBar : public QObject {
    Q_OBJECT
public:
    // Builds the menus into the window's menu bar and the buttons into `toolBar`.
    MainMenuBar(QMainWindow* window, QToolBar* toolBar);

    QAction* action(MenuId id) const { return actions_.value(static_cast<int>(id)); }
    QMenu* menu(MenuId id) const { return menus_.value(static_cast<int>(id)); }
    // The tool-bar button of a command; nullptr when it has none.
    QAction* button(MenuId id) const { return buttons_.value(static_cast<int>(id)); }
    // The window action carrying the keys of a hidden item; nullptr otherwise.
    QAction* hiddenShortcut(MenuId id) const { return shortcuts_.value(static_cast<int>(id)); }

    // Enable or disable the command everywhere it appears (menu and button).
    void setEnabled(MenuId id, bool on);
    void setVisible(MenuId id, bool on);

    // Captions, hints and the two-language texts from the table.
    void relabel();
    // Tool-bar hints on or off (setting "показывать подсказки").
    void setHints(bool on);

signals:
    void command(srw::MenuId id);

private:
    QHash<int, QAction*> actions_;  // menu items, submenus by their menuAction()
    QHash<int, QMenu*> menus_;
    QHash<int, QAction*> buttons_;
    QHash<int, QAction*> shortcuts_;  // keys of hidden items
    bool hints_ = true;
};

} // namespace srw::ui
