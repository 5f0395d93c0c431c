#pragma once
// Printing a template from a window: the owner's side of a template run.
//
// RunTemplateFile does what every window that prints a form does: it says
// so when no form is set or its file is missing, makes the interpreter with
// the settings' formats and the ledger of the working year, answers the
// questions with small dialogs, and shows the result in the print preview.
// Loops step through the transactions of the working month with the
// account the template keeps in its variable RAH (TRepJournalOwner), which
// is what the demo register needs; windows with records of their own give
// their own owner instead.
//
// ChooseAndRunTemplate first asks for the file in the descriptors folder.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "templates/RepEnv.h"
#include "templates/TRep.h"

class QWidget;

namespace srw {
class Options;
class TANS;
}

namespace srw::ui {

struct TemplateRunSetup {
    const Options* options = nullptr;  // the session's settings
    std::string currentFolder;         // the data folder
    int year = 2000;
    int month = 1;
    int day = 1;
    // The session's directory registry; null: the data folder's registry of
    // the year is read for the run.
    TANS* ans = nullptr;
    // The production calendar's day counts ("@CKDS", "@CKDR"); unset: none.
    std::function<std::optional<ProductionDayCounts>(int year, int month)> productionDays;
    // All questions of "$ASKALL" in one dialog; unset: one after another.
    std::function<bool(std::vector<RepQuestion>&)> askAll;
};

// False when nothing was printed (no file, a message was shown, or the
// preview had nothing to show).
bool RunTemplateFile(QWidget* owner, const std::string& file, const TemplateRunSetup& setup);

// Asks for a template in the descriptors folder; false when cancelled.
bool ChooseAndRunTemplate(QWidget* owner, const TemplateRunSetup& setup);

} // namespace srw::ui
