#pragma once
// Printing a report from a window.
//
// The report routine runs once into a page model; the preview (TFPRN) then
// pages through it, or, when the settings say "print at once" (PrPreview 0),
// the pages go straight to the output of the settings. The workstation's
// settings are only read: choices made in the preview stay with this job.
//
//     RunPrintJob(this, title, [&](PrintSink& s) { PrintMyReport(data, s); }, options);
//
// A window that takes a print host (a function that prints a routine) gets
// one from PreviewPrintHost.

#include <functional>
#include <string>

#include "storage/common/PrintSink.h"

class QWidget;

namespace srw {
class Options;
class UserPrompt;
}

namespace srw::ui {

using PrintRoutine = std::function<void(PrintSink&)>;
// Who shows a printout: a window hands it a routine that prints itself.
using PrintHost = std::function<void(const PrintRoutine&)>;

// Renders `report` and shows the preview modally (or prints at once; when
// that fails or is cancelled, the preview is shown instead). `prompt` asks
// the sheet questions of text output; message boxes when null. False when
// the report produced nothing.
bool RunPrintJob(QWidget* owner, const std::string& title, const PrintRoutine& report, const Options& options,
                 UserPrompt* prompt = nullptr);

// A print host for windows with setPrintHost(): each call runs RunPrintJob
// with `title` (the report's own title of BeginJob wins when it gives one).
PrintHost PreviewPrintHost(QWidget* owner, const Options& options,
                                                          std::string title = {});

} // namespace srw::ui
