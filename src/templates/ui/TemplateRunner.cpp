/*
 * Prints one template file from a window. RunTemplateFile checks the settings and the file, builds
 * the interpreter context, ledger, name resolver and record owner for the working year and month,
 * loads and prepares the template, and prints it through a print job that reads a copy of the
 * settings. The interpreter, resolver, owner, ledger, registry and prompt are all locals wired to
 * each other by pointer, so all of them live until the print job returns. ChooseAndRunTemplate
 * only adds a file dialog in front of the run.
 */
#include "templates/ui/TemplateRunner.h"

#include <QFileDialog>
#include <filesystem>
#include <memory>

#include "balances/MbCalcSetup.h"
#include "ledger/JournalFiles.h"
#include "ledger/Options.h"
#include "ledger/Tans.h"
#include "reports/print/ui/RunPrintJob.h"
#include "storage/ui/UiText.h"
#include "templates/RepLedger.h"
#include "templates/RepResolver.h"
#include "templates/TRep.h"
#include "templates/TRepJournalOwner.h"
#include "templates/TRepSetup.h"
#include "templates/ui/TemplatePrompt.h"

namespace srw::ui {

bool RunTemplateFile(QWidget* owner, const std::string& file, const TemplateRunSetup& setup) {
    // Without settings nothing can be built; this returns false without any message.
    if (!setup.options) return false;
    const Options& options = *setup.options;
    TemplatePrompt prompt(owner);
    const Lang lang = UiLanguage();
    if (file.empty()) {
        prompt.Message(MessageKind::Warning, std::string(Pick(lang, "не задана форма для друку", "не задано описание печатной формы")));
        return false;
    }
    std::error_code ec;
    // The error_code overload does not throw: a missing path, a directory or a failed check all
    // lead to the warning with the path appended.
    if (!std::filesystem::is_regular_file(file, ec)) {
        prompt.Message(MessageKind::Warning, std::string(Pick(lang, "відсутній файл ", "отсутствует файл ")) + file);
        return false;
    }

    RepContext context = MakeRepContext(options, setup.currentFolder, setup.year, setup.month, setup.day, &prompt);
    context.lang = lang;
    // An unset function leaves the context's field as MakeRepContext left it.
    if (setup.productionDays) context.productionDays = setup.productionDays;
    if (setup.askAll) context.askAll = setup.askAll;
    MbSetup mb;
    mb.options = &options;
    mb.currentFolder = setup.currentFolder;
    mb.prompt = &prompt;
    // The session's registry when the caller has one, else the data
    // folder's own for the year: currency codes and @RATE need it.
    std::unique_ptr<TANS> registry =
        setup.ans ? nullptr : OpenRepRegistry(options, setup.currentFolder, setup.year, setup.month, prompt);
    Result why;
    std::unique_ptr<RepLedger> ledger =
        RepLedger::Open(mb, setup.year, setup.month, nullptr, setup.ans ? setup.ans : registry.get(), why);

    TRep rep(context);
    // The resolver gives names to the interpreter and reads the ledger, so both must be in place
    // before the template is loaded.
    RepResolver names(rep, ledger.get());
    rep.SetResolver(&names);
    JournalEnv journal = JournalEnv::FromOptions(options, setup.currentFolder, setup.year, setup.month);
    journal.prompt = &prompt;
    TRepJournalOwner records(journal, TRepJournalOwner::kAccountVariable);
    records.Attach(rep);
    // The run stops only when loading fails and no records were loaded; a template that reports an
    // error but still yields records goes on.
    if (!rep.LoadTemplate(file) && rep.Records().empty()) return false;
    // Only preview output can be printed here; any other output is refused with a warning.
    if (rep.Output() != RepOutput::Preview) {
        prompt.Message(MessageKind::Warning,
                       std::string(Pick(lang, "вивід у Word чи Excel тут недоступний", "вывод в Word или Excel здесь недоступен")));
        return false;
    }
    rep.Prepare();

    // A form is drawn at positions on the sheet, which only the graphic
    // output knows; that, the orientation a template asks for and no print
    // stamp hold for this print only: the job reads a copy of the settings,
    // never the session's.
    Options printOptions = options;
    printOptions.Set("PrVid", "0");
    // Portrait or landscape is written only when the template asks for one; otherwise the copy
    // keeps the session's orientation.
    if (rep.Orientation() != RepOrientation::Settings)
        printOptions.Set("PrOrient", rep.Orientation() == RepOrientation::Landscape ? "1" : "0");
    printOptions.Set("PrStamp", "0");
    // The lambda captures rep by reference, and its pages go to the sink the job supplies; the
    // job's result is this function's result.
    return RunPrintJob(owner, "печать документа", [&rep](PrintSink& sink) { rep.Print(sink); }, printOptions, &prompt);
}

bool ChooseAndRunTemplate(QWidget* owner, const TemplateRunSetup& setup) {
    if (!setup.options) return false;
    // The dialog opens in the descriptors folder from the settings, resolved against the data
    // folder.
    const std::string folder = Options::ResolveFolder(setup.options->DefFolder(), setup.currentFolder);
    const QString name = QFileDialog::getOpenFileName(
        owner, T("Форма для друку", "Форма для печати"), QString::fromStdString(folder),
        T("Шаблони (*.rep *.REP *.txt *.TXT);;Усі файли (*)", "Шаблоны (*.rep *.REP *.txt *.TXT);;Все файлы (*)"));
    // An empty name means the dialog was cancelled.
    if (name.isEmpty()) return false;
    return RunTemplateFile(owner, name.toStdString(), setup);
}

} // namespace srw::ui
