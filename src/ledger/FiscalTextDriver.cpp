/*
 * Builds the receipt lines of the text-file fiscal printer and the Setup texts of the built-in
 * drivers. FromOptions takes the file and command from the settings. Start runs the command, if
 * one is set; Sell and Finish each append one line to the same file through AppendTextFile.
 * SaleLine builds its line in UTF-8, and Sell converts it to Windows-1251 only when appending.
 */
#include "ledger/FiscalTextDriver.h"

#include "ledger/Options.h"
#include "storage/common/CodePage.h"
#include "storage/common/NumberText.h"
#include "storage/common/TextFile.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

// A point, no grouping, halves away from zero; zero is written, not blank.
std::string Fixed(double x, int decimals) {
    // Overrides the default NumberFormat so the outside program always sees, for example, 0 as
    // "0.000" and 1234.5 as "1234.50".
    NumberFormat plain;
    plain.decimalSeparator = '.';
    plain.thousandsSeparator = '\0';
    plain.zeroAsBlank = false;
    return NumberText(x, decimals, plain);
}

} // namespace

FiscalTextDriver FiscalTextDriver::FromOptions(const Options& options, const std::string& currentFolder) {
    // Only the file name is resolved against the current folder; the command is passed on as
    // written.
    return FiscalTextDriver(Options::ResolveFolder(options.Get("fpFileName"), currentFolder), options.Get("fpFileRun"),
                            options.Language());
}

std::string FiscalTextDriver::SetupMessage(FiscalPrinterKind kind, Lang lang) {
    // Line breaks in the texts are bare "\r"; kinds None and 2–4 get an empty text.
    switch (kind) {
    case FiscalPrinterKind::TextFile:
        return std::string(Pick(lang,
                                "Назва файлу, в який будуть друкуватись дані з продажу,\rа також командний файл для "
                                "обробки задаються у файлі SRW.SES\r(параметри fpFileName та fpFileRun)",
                                "Имя файла, в который будет производится печать данных о продажах,\rа также имя "
                                "командного файла для обработки задаются в файле SRW.SES\r(параметры fpFileName и "
                                "fpFileRun)"));
    case FiscalPrinterKind::Invoice:
        return std::string(Pick(lang,
                                "В момент запису накладної автоматично друкується\rперший документ у списку форм "
                                "друку, що заданий\rу настройках видаткової накладної.\rПеревірка на повторний друк "
                                "документу не проводиться",
                                "В этом режиме при сохранении накладной автоматически\rраспечатывается первый документ "
                                "в списке печатных форм\rв настройках расходной накладной.\rКонтроль за повторной "
                                "распечаткой не производится"));
    default: return {};
    }
}

std::string FiscalTextDriver::SaleLine(std::string_view name, double price, double quantity, int taxGroup) {
    // Example: SaleLine("Хліб", 12.5, 2, 1) gives "1;Хліб;12.50;2.000;1;1;1;1;1;\r\n"; a longer
    // name is cut to its first 14 characters.
    return "1;" + Utf8Left(name, 14) + ";" + Fixed(price, 2) + ";" + Fixed(quantity, 3) + ";1;1;" +
           std::to_string(taxGroup) + ";1;1;\r\n";
}

Result FiscalTextDriver::Start(const CommandRunner& run) const {
    // With no command set, `run` is never called and the result is success.
    if (command_.empty()) return Result::Ok();
    // An empty runner fails in the same way as a command that could not be started; the message
    // names the command.
    if (run && run(command_)) return Result::Ok();
    return Result::Fail(std::string(Pick(lang_, "Не вдалося запустити ", "Не удалось запустить ")) + command_);
}

Result FiscalTextDriver::Sell(std::string_view name, double price, double quantity, int taxGroup) const {
    // The code page changes only after SaleLine, so the 14-character cut works on characters of
    // the UTF-8 text.
    return AppendTextFile(fileName_, Utf8ToWin1251(SaleLine(name, price, quantity, taxGroup)), lang_);
}

// FinishLine is plain ASCII, so it is appended without conversion.
Result FiscalTextDriver::Finish() const { return AppendTextFile(fileName_, std::string(FinishLine()), lang_); }

} // namespace srw
