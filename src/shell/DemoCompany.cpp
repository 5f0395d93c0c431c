/*
 * Writes a complete demo data folder by running, in Create, a fixed chain of steps. The steps
 * check or make the folder, save the session options, save the chart, write the directory tables
 * and their registry, write the description files and the task-name table, and finally write the
 * twelve month journals. Each step returns a Result, and the first failure ends the chain, keeping
 * whatever earlier steps wrote. The steps add their counts to summary_, which Create clears first.
 * Message picks the Ukrainian or Russian text of an error by the settings' language.
 */
#include "shell/DemoCompany.h"

#include <filesystem>
#include <system_error>

#include "ledger/Chart.h"
#include "ledger/ChartFile.h"
#include "ledger/ChartRecord.h"
#include "ledger/DirectoryEntry.h"
#include "ledger/JournalFiles.h"
#include "ledger/Options.h"
#include "ledger/TTran.h"
#include "ledger/TansFile.h"
#include "shell/DemoChart.h"
#include "shell/DemoDirectories.h"
#include "shell/demo/DemoForms.h"
#include "storage/Tdbf.h"
#include "storage/common/CodePage.h"
#include "storage/common/TextFile.h"

namespace srw {

namespace fs = std::filesystem;

namespace {

// The company's own particulars, for the constants of the settings.
struct Own {
    const char* key;
    std::string value;
};

// OKPO gets its check digit, and both bank accounts become IBANs, through the same helpers
// DemoDirectories uses for the counterparties. The organisation's codes are therefore built the
// same way as theirs.
std::vector<Own> OwnParticulars() {
    return {
        {"ConstOrgName", DemoCompany::kOrganisationName},
        {"ConstOKPO", OkpoWithCheckDigit("4455123")},
        {"ConstTown", "м. Київ"},
        {"ConstAddress", "04073, м. Київ, просп. Степана Бандери, 21"},
        {"ConstTel", "044 499-20-20"},
        {"ConstBankName", "АТ КБ \"ПриватБанк\""},
        {"ConstMFO", "305299"},
        {"ConstAccount", IbanFor("305299", "26007055712001")},
        {"ConstBankName2", "АТ \"Ощадбанк\""},
        {"ConstMFO2", "300465"},
        {"ConstAccount2", IbanFor("300465", "26003300118702")},
        {"ConstNDSNum", "445512326595"},
        {"ConstChief", "Мельник О.В."},
        {"ConstSRuh", "Бондаренко Н.І."},
    };
}

// ParseCode turns the text code, such as "311/1", into the record's code. Normalize is called only
// after every setter has run.
ChartRecord RecordOf(const DemoAccount& a) {
    ChartRecord r;
    r.SetCode(ParseCode(a.code));
    r.SetName(a.name);
    r.SetType(a.type);
    r.SetDirectory(a.directory);
    r.SetFlags(a.flags);
    r.SetDebet(a.debit);
    r.SetCredit(a.credit);
    r.SetBalanceAsset(a.balanceAsset);
    r.SetBalanceLiability(a.balanceLiability);
    r.SetGoodsCode(a.goodsCode);
    r.Normalize();
    return r;
}

} // namespace

// The one-based operation number is spread over ITEM and NUM_OP: op = operation − 1, ITEM = '1' +
// op / 65535, NUM_OP = op % 65535 + 1. Operation 65 535 gives ITEM '1' with NUM_OP 65 535, and
// operation 65 536 gives ITEM '2' with NUM_OP 1. Operation 0 is handled like 1, which keeps the
// unsigned op from wrapping below zero.
tranz DemoCompany::TransactionOf(const DemoPosting& p) {
    tranz t;
    t.SetDay(p.day);
    t.SetDebit(ParseCode(p.debit));
    t.SetCredit(ParseCode(p.credit));
    t.SetDebitLetter(static_cast<std::uint8_t>(p.debitLetter));
    t.SetCreditLetter(static_cast<std::uint8_t>(p.creditLetter));
    t.SetDebitObject(p.debitObject);
    t.SetCreditObject(p.creditObject);
    t.SetTask(static_cast<std::uint8_t>(p.task));
    const std::uint32_t op = p.operation == 0 ? 0 : p.operation - 1;
    t.SetItem(static_cast<std::uint8_t>('1' + op / 65535));
    t.SetNumOp(static_cast<std::uint16_t>(op % 65535 + 1));
    t.SetSum(p.sum);
    t.SetQuantity(p.quantity);
    // Utf8ToDos converts the document text from UTF-8 before it is stored.
    t.SetDoc(Utf8ToDos(p.doc));
    return t;
}


DemoCompany::DemoCompany(DemoSettings settings) : settings_(std::move(settings)) {}

std::string DemoCompany::Message(const std::string& uk, const std::string& ru) const {
    return settings_.lang == Lang::Russian ? ru : uk;
}

// An existing empty folder is accepted. An existing folder that is not empty, or whose emptiness
// cannot be checked, is refused. A missing folder is created together with its parents. Nothing
// else is written here, so a refusal leaves the disk as it was.
Result DemoCompany::PrepareFolder() const {
    std::error_code ec;
    const fs::path folder(settings_.folder);
    if (fs::exists(folder, ec)) {
        if (!fs::is_directory(folder, ec))
            return Result::Fail(Message("не тека: ", "не папка: ") + settings_.folder);
        if (!fs::is_empty(folder, ec) || ec)
            return Result::Fail(Message("тека не порожня, демонстраційні дані не записано: ",
                                        "папка не пуста, демонстрационные данные не записаны: ") +
                                settings_.folder);
        return Result::Ok();
    }
    if (!fs::create_directories(folder, ec) || ec)
        return Result::Fail(Message("не вдалося створити теку ", "не удалось создать папку ") + settings_.folder +
                            ": " + ec.message());
    return Result::Ok();
}

Result DemoCompany::WriteSession() const {
    Options options;
    bool ok = true;
    // Each Set is evaluated before the && ok, so every entry is attempted even after an earlier
    // one was refused, and ok ends up false if any key was refused.
    for (const auto& own : OwnParticulars()) ok = options.Set(own.key, own.value) && ok;
    ok = options.Set("RLang", "0") && ok;         // Ukrainian
    ok = options.Set("cfgRights", "0") && ok;     // "Сальдор"
    ok = options.Set("cfgVersion", "0") && ok;    // journals the DOS program can read
    // Names the same FORM subfolder that WriteDescriptions fills.
    ok = options.Set("cfgPathDef", "FORM\\") && ok;
    ok = options.Set("cfgSumPLang", "1") && ok;   // amounts in words in Ukrainian (the demo forms)
    ok = options.Set("NDSshet", "641/2") && ok;
    ok = options.Set("BalansMode", "2") && ok;    // by the balance sections below
    options.SetLines("RazdelActive", DemoAssetSections());
    options.SetLines("RazdelPassive", DemoLiabilitySections());
    options.SetSaveOnExit(true);
    if (!ok) return Result::Fail(Message("невідоме налаштування демонстраційних даних",
                                         "неизвестная настройка демонстрационных данных"));
    // The options are saved only when every Set succeeded. WriteJournals later loads them back
    // from this folder.
    return options.Save(settings_.folder);
}

// Rows are inserted in DemoAccounts order. The first refused row stops the step before anything is
// saved, and the error names its code. The chart is saved for settings_.year, with the prompt
// passed on to ChartFile::Save.
Result DemoCompany::WriteChart(UserPrompt& prompt) {
    Chart chart;
    for (const auto& a : DemoAccounts())
        if (!chart.InsertAccount(RecordOf(a)))
            return Result::Fail(Message("рахунок не додано: ", "счет не добавлен: ") + a.code);
    summary_.accounts = chart.AccountCount();
    return ChartFile(settings_.folder, settings_.year).Save(chart, prompt, settings_.lang);
}

// Fields are declared in the listed order, and rows are appended while the header is locked. The
// values of a row are matched to fields by position: extra values are ignored, and missing ones
// leave the field as ClearBuffer left it. Only C values are converted with Utf8ToDos, while N and
// D values arrive as plain digits.
Result DemoCompany::WriteTable(const DemoTable& table) const {
    Tdbf t;
    t.SetFileName((fs::path(settings_.folder) / table.file).string());
    for (const auto& f : table.fields)
        if (!t.AddField(f.name, f.type, f.decimals, f.length))
            return Result::Fail(Message("помилка опису поля ", "ошибка описания поля ") + f.name);
    // The lambda reads t's problem text when it is called, so the message reports the step that
    // has just failed.
    const auto failed = [&] {
        return Result::Fail(Message("помилка запису ", "ошибка записи ") + table.file + ": " +
                            t.ProblemText(settings_.lang));
    };
    if (!t.CreateFile()) return failed();
    if (!t.LockHeader()) return failed();
    for (const auto& row : table.rows) {
        t.ClearBuffer();
        for (std::size_t i = 0; i < table.fields.size() && i < row.size(); ++i) {
            const DemoField& f = table.fields[i];
            t.SetField(f.name, f.type == 'C' ? Utf8ToDos(row[i]) : row[i]);
        }
        // The header lock is released on this failure path too, before the error is returned.
        if (!t.Append() || t.Error()) {
            t.UnlockHeader();
            return failed();
        }
    }
    const bool unlocked = t.UnlockHeader();
    t.Close();
    // Close runs even when unlocking failed, and the Result reflects only the unlock.
    return unlocked ? Result::Ok() : failed();
}

// Each table is written before its registry entry is made, and the registry is created only after
// all tables exist. A missing registry path, or any outcome other than Created, fails the step.
// objects counts the table rows over all directories.
Result DemoCompany::WriteDirectories() {
    std::vector<DirectoryEntry> entries;
    for (const auto& d : DemoDirectoryList(settings_.year)) {
        if (Result r = WriteTable(d.table); !r) return r;
        entries.push_back(DirectoryEntry::Make(d.code, d.name, static_cast<DirectoryType>(d.type), d.table.file,
                                               d.defs, d.nameFields));
        summary_.objects += static_cast<long>(d.table.rows.size());
    }
    const auto path = TansFile::RegistryPath(settings_.folder, settings_.year);
    if (!path || TansFile::Create(*path, entries) != TansFile::CreateOutcome::Created)
        return Result::Fail(Message("не вдалося створити реєстр довідників", "не удалось создать реестр справочников"));
    summary_.directories = static_cast<int>(entries.size());
    return Result::Ok();
}

Result DemoCompany::WriteWorkplaces() const {
    // The transaction viewer names a producer from this table; without it
    // the demo's own task code would show as "???".
    DemoTable names;
    names.file = "user.dbf";
    names.fields = {{"TASK", 'C', 1}, {"ITEM", 'C', 1}, {"NAME", 'C', 30}, {"NOTE", 'C', 40}};
    // There are nine rows for task D, ITEM '1' to '9'. TransactionOf starts a new ITEM every 65
    // 535 operations, so the rows cover up to 9 × 65 535 = 589 815 operations in one month.
    for (char item = '1'; item <= '9'; ++item)
        names.rows.push_back({"D", std::string(1, item), "Демо: торгівля", "проводки демонстраційного підприємства"});
    return WriteTable(names);
}

// create_directories reports no error when the folder already exists. The texts are converted from
// UTF-8 to Windows-1251 before writing. Only the directory descriptions are counted in the
// summary, not the demo forms.
Result DemoCompany::WriteDescriptions() {
    const fs::path form = fs::path(settings_.folder) / "FORM";
    std::error_code ec;
    fs::create_directories(form, ec);
    if (ec) return Result::Fail(Message("не вдалося створити теку ", "не удалось создать папку ") + form.string());
    for (const auto& d : DemoDescriptions()) {
        if (Result r = WriteTextFile((form / d.file).string(), Utf8ToWin1251(d.text), settings_.lang); !r) return r;
        ++summary_.descriptions;
    }
    for (const auto& f : demo::kDemoForms)
        if (Result r = WriteTextFile((form / f.file).string(), Utf8ToWin1251(f.text), settings_.lang); !r) return r;
    return Result::Ok();
}

// Options are loaded back because JournalEnv takes its settings from them for each month. Abort is
// checked before each month, so an abort keeps the months already written. Each month gets its own
// TTran with year and month set before postings are added. The progress scope has twelve steps,
// one per month.
Result DemoCompany::WriteJournals(UserPrompt& prompt, StatusSink& status) {
    Options options;
    options.Load(settings_.folder);
    DemoJournal journal(settings_.year, settings_.transactions, settings_.seed);
    ProgressScope progress(status, Message("запис проводок...", "запись проводок..."), 12);
    for (int month = 1; month <= 12; ++month) {
        if (status.AbortRequested()) return Result::Fail(Message("перервано", "прервано"));
        JournalEnv env = JournalEnv::FromOptions(options, settings_.folder, settings_.year, month);
        env.prompt = &prompt;
        TTran tran(env);
        tran.SetYear(settings_.year);
        tran.SetMonth(month);
        for (const auto& p : journal.Month(month))
            tran.Add(TranEntry{TransactionOf(p), static_cast<std::uint8_t>(month), 0, false});
        if (!tran.WriteTran()) return Result::Fail(tran.LastError());
        summary_.transactions += tran.Count();
        progress.Step(month);
    }
    return Result::Ok();
}

// PrepareFolder runs first so that a refusal comes before any file is written. WriteSession
// precedes WriteJournals, which reads the saved options.
Result DemoCompany::Create(UserPrompt& prompt, StatusSink& status) {
    summary_ = {};
    if (Result r = PrepareFolder(); !r) return r;
    if (Result r = WriteSession(); !r) return r;
    if (Result r = WriteChart(prompt); !r) return r;
    if (Result r = WriteDirectories(); !r) return r;
    if (Result r = WriteDescriptions(); !r) return r;
    if (Result r = WriteWorkplaces(); !r) return r;
    return WriteJournals(prompt, status);
}

} // namespace srw
