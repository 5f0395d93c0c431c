#pragma once
// Where a window opens, and how it comes back where the person left it.
//
// Every window of the program (a child of the main window or a window of
// its own) is placed by one call, made once it has its frame:
//
//     PlaceWindow(window);            // size: window->sizeHint()
//     PlaceWindow(window, QSize(...)) // or a size of its own
//
// What it does, in this order:
//   - "окна на весь экран" (PlacementRules::fullScreen): a child window of
//     the main window is maximised, and nothing else happens;
//   - a geometry remembered for the window's name (objectName) on this
//     workstation: its size, and its position when "Запоминать
//     расположение окон" (PlacementRules::rememberPosition) is on; a
//     window remembered maximised opens maximised;
//   - otherwise the opening size (WindowFit.h: from the columns), at the
//     top left corner of the main window's area (a child) or centred on the
//     screen (a window of its own).
// Either way the window is kept inside the area it opens in: a size
// remembered on a larger screen is cut down to this one.
//
// When the window closes (or hides, for dialogs kept for the run) its
// geometry is remembered under its name. The geometry belongs to the
// workstation and the person, not to the company: it is kept in the user's
// configuration folder, $XDG_CONFIG_HOME/srw/windows.ini (by default
// ~/.config/srw/windows.ini), never in the data folder that other
// workstations read. Each window has a group [name] with `rect` (x, y,
// width, height of its frame, in the coordinates of the area it lives in)
// and `maximized`.

#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace srw::ui {

struct PlacementRules {
    bool rememberPosition = false;  // "Запоминать расположение окон" (SaveWinPos)
    bool fullScreen = false;        // "окна на весь экран" (Main_FullScreen)
};
// The main window sets these from the settings whenever they change.
void SetPlacementRules(const PlacementRules& rules);
PlacementRules CurrentPlacementRules();

// The file the geometry is kept in; another one for tests and portable
// installs (an empty text goes back to the default).
QString WindowStoreFile();
void SetWindowStoreFile(const QString& path);

// See above. `window` is a window of its own or the widget inside an MDI
// sub-window (then the sub-window is placed). A window without an
// objectName is placed at its opening size and nothing is remembered.
void PlaceWindow(QWidget* window, QSize opening = {});

// Stores the window's geometry now (PlaceWindow does it on close).
void RememberWindow(QWidget* window);

// What is stored for a name, if anything: the frame's rectangle and
// whether it was maximised.
struct StoredPlace {
    QRect rect;
    bool maximized = false;
};
bool StoredWindowPlace(const QString& name, StoredPlace& out);

} // namespace srw::ui
