#include "reports/print/ui/RunPrintJob.h"

#include "ledger/Options.h"
#include "reports/print/PrintJob.h"
#include "reports/print/ui/QtFontMetricsSource.h"
#include "reports/print/ui/TFPRN.h"

namespace srw::ui {

bool RunPrintJob(QWidget* owner, const std::string& title, const PrintRoutine& report, const Options& options,
                 UserPrompt* prompt) {
    const PrintSettings settings = LoadPrintSettings(options);
    const QtFontMetricsSource metrics;
    PageModel model = Render(title, report, settings, metrics);
    if (model.PageCount() == 0) return false;
    TFPRN preview(std::move(model), settings, report, metrics, owner);
    preview.setPrompt(prompt);
    // Printing at once falls back to the preview when the output cannot be
    // opened, the file dialog is cancelled or the user stops at a sheet.
    if (!settings.preview && preview.printAllPages()) return true;
    preview.exec();
    return true;
}

PrintHost PreviewPrintHost(QWidget* owner, const Options& options, std::string title) {
    const Options* opts = &options;
    return [owner, opts, title](const PrintRoutine& report) { RunPrintJob(owner, title, report, *opts); };
}

} // namespace srw::ui
