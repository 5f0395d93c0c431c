#pragma once
// Icons by meaning.
//
// Windows ask for an icon by its freedesktop name, the name that says what
// it means ("document-print", "edit-copy", "view-refresh"), never by a
// file or a picture of the toolkit's own style:
//
//     action->setIcon(Icon("document-print"));
//
// The names are looked up in one icon theme for the whole program, Breeze
// (Debian's breeze-icon-theme), whatever the desktop uses, so that the
// icons of one window look like those of the next; the few names it lacks
// are shipped with the program (src/storage/ui/icons/, compiled in) and
// found under the same names. UseIconTheme() is called once at start-up
// (and by the window tests); it also gives every window the program's icon.
//
// Disabled actions and buttons are drawn from the same icon in the
// disabled mode, which Qt greys out; nothing draws its own disabled state.
// The names in use are listed in docs/ui.md.

#include <QIcon>

namespace srw::ui {

inline constexpr const char* kIconTheme = "breeze";

// The theme, the shipped icons and the program's icon.
void UseIconTheme();
QIcon Icon(const char* name);
// The program's own icon ("srw"), in every size.
QIcon AppIcon();

} // namespace srw::ui
