#pragma once
// Small boxes and commands of the main window that need nothing but the
// session and the settings: about, developer, user information, help, the
// internet client, the workstation password, the settings dialog, and the
// arrangement of child windows.

#include <QString>

#include <functional>
#include <string>

#include "ledger/SettingsTable.h"
#include "storage/common/Result.h"

class QMdiArea;
class QWidget;

namespace srw {
class Options;
struct Session;
}

namespace srw::ui {

// Child windows one above the other (Qt::Vertical) or side by side
// (Qt::Horizontal), each taking the full other dimension.
void TileChildren(QMdiArea* area, Qt::Orientation stack);

void ShowAboutBox(QWidget* parent);
// The maker's box; it offers administrator mode, entered only with the
// administrator password of the settings.
void ShowDeveloperBox(QWidget* parent, Session& session, const Options* options);
void ShowUserInfoBox(QWidget* parent, const Session& session, const Options* options);
// Starts "SRWINET.EXE" of the current folder.
void RunInternetClient(QWidget* parent);

// Asks for the workstation password until it is right; false when the user
// gives up.
bool AskWorkstationPassword(QWidget* parent, const Options& options);
// "изменить пароль": the old password first (when one is set), then the new
// one twice.
void ChangeWorkstationPassword(QWidget* parent, Options& options);

// The settings dialog on a page; true when accepted. `check` (may be
// empty) may refuse the settings as a whole (TFOption::SetSaveCheck).
bool RunSettingsDialog(QWidget* parent, Options& options, SettingsPage page, bool adminMode,
                       std::function<Result(const Options&)> check = {});

} // namespace srw::ui
