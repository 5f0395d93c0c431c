/*
 * Builds the paths of the month journals, the operations journals and the ledger files, defines
 * the fixed field layout of new journals, and reads from ledger file A whether a month is closed.
 * JournalEnv::FromOptions takes the folders and flags from Options once, and every other function
 * here reads only that JournalEnv and its arguments. Callers that close a month set the month's
 * bit first and then call SettleMonthJournals. After that, every writer that checks MonthIsOpen
 * under the journal's writer lock sees the bit.
 */
#include "ledger/JournalFiles.h"

#include <cstdio>

#include "ledger/Options.h"
#include "storage/PathResolver.h"
#include "storage/Tdbf.h"
#include "storage/common/CodePage.h"
#include "storage/common/Dates.h"

namespace srw {

namespace {

// One character field of the journal layout. kFields lists these in record order, and a version
// keeps only a prefix of that list.
struct FieldDef {
    const char* name;
    int length;
};

// In record order; the first 15 make version 0, 16 version 1, all version 2.
constexpr FieldDef kFields[] = {
    {"DAY", 1},      {"DT_SH", 3},    {"DT_SUB", 3},   {"DT_ACOD", 1},  {"DT_AOBJ", 2},  {"KT_SH", 3},
    {"KT_SUB", 3},   {"KT_ACOD", 1},  {"KT_AOBJ", 2},  {"TASK", 1},     {"ITEM", 1},     {"NUM_OP", 2},
    {"SUM", 8},      {"NN", 8},       {"N_DOK", 6},    {"CEX", 1},      {"DT_ACOD2", 1}, {"DT_AOBJ2", 2},
    {"KT_ACOD2", 1}, {"KT_AOBJ2", 2}, {"DD1Cod", 1},   {"DD1Obj", 4},   {"DD2Cod", 1},   {"DD2Obj", 4},
    {"DC1Cod", 1},   {"DC1Obj", 4},   {"DC2Cod", 1},   {"DC2Obj", 4},   {"NN2", 8},      {"SUM2", 8},
};

// Any version other than 1 or 2, including negative ones, gets the 15-field layout of version 0.
int FieldsOfVersion(int version) {
    switch (version) {
    case 1: return 16;
    case 2: return 30;
    default: return 15;
    }
}

// Always two digits: 3 gives "03", 112 gives "12" (modulo 100), and a negative month gives "00".
std::string TwoDigitMonth(int month) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", month < 0 ? 0 : month % 100);
    return buf;
}

// An empty folder stays empty, so that names built on it stay relative to the current folder.
std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    return folder;
}

} // namespace

// Each folder is resolved against currentFolder before the slash is added. Plain string
// concatenation in JournalFileName and RestsFileName relies on that slash.
JournalEnv JournalEnv::FromOptions(const Options& options, const std::string& currentFolder, int year, int month) {
    JournalEnv env;
    env.tranFolder = WithSlash(Options::ResolveFolder(options.TranFolder(), currentFolder));
    env.operFolder = WithSlash(Options::ResolveFolder(options.OperFolder(), currentFolder));
    env.year = year;
    env.month = month;
    env.version = options.Version();
    env.readBlock = options.ReadBlock();
    env.operationCoding = options.OperationCoding();
    env.separator = options.AccountSeparator();
    env.noDebit = AccountCodeList::Parse(options.Get("SNoDebet"), env.separator);
    env.yesCredit = AccountCodeList::Parse(options.Get("SYesCredit"), env.separator);
    env.lang = options.Language();
    return env;
}

std::string JournalFileName(const JournalEnv& env, JournalKind kind, int year, int month) {
    return env.tranFolder + (kind == JournalKind::Second ? "uk_" : "bk_") + TwoDigitMonth(month) + "_" +
           YearSuffix(year) + ".dbf";
}

// Unlike OperFileName, the name is appended to tranFolder as a string, not joined as a path.
std::optional<std::string> RestsFileName(const JournalEnv& env, char letter) {
    const std::string name = std::string("m") + letter + YearSuffix(env.year) + ".dbf";
    if (!PathResolver::IsPlainName(name)) return std::nullopt;
    return env.tranFolder + name;
}

// The data byte is converted from the DOS page to UTF-8 before the name is built. A byte below
// 0x20 or a '.' gives nullopt even when the name would otherwise pass IsPlainName.
std::optional<std::string> OperFileName(const JournalEnv& env, std::uint8_t letter, int month, int year) {
    const std::string name =
        "op" + DosToUtf8(std::string(1, static_cast<char>(letter))) + TwoDigitMonth(month) + "_" + YearSuffix(year) + ".dbf";
    if (letter < 0x20 || letter == '.' || !PathResolver::IsPlainName(name)) return std::nullopt;
    return PathResolver::Join(env.operFolder, name);
}

void AddJournalFields(Tdbf& table, int version) {
    const int n = FieldsOfVersion(version);
    for (int i = 0; i < n; ++i) table.AddField(kFields[i].name, 'C', 0, kFields[i].length);
}

// The first byte is the dBASE deletion flag that starts every record. Version 0 is 1 plus 45 field
// bytes, which gives 46.
int JournalRecordLength(int version) {
    int length = 1;
    for (int i = 0; i < FieldsOfVersion(version); ++i) length += kFields[i].length;
    return length;
}

bool MonthIsOpen(const JournalEnv& env, int year, int month) {
    // Month 3 tests mask 0x0008 of the bit set. A missing file A counts as open, while any other
    // failure to open or read it counts as closed.
    if (month < 0 || month > 15) return true;
    JournalEnv yearEnv = env;
    yearEnv.year = year;
    const auto name = RestsFileName(yearEnv, 'A');
    if (!name) return false;
    Tdbf a;
    a.SetFileName(*name);
    if (!a.OpenRead()) return a.Problem() == DbfProblem::NotFound;
    const auto reserved = a.ReadReserved();
    if (!reserved) return false;
    const unsigned bits = (*reserved)[0] | ((*reserved)[1] << 8);
    return (bits & (1u << month)) == 0;
}

// A journal that does not exist is skipped without turning the result false, and so is the other
// journal of the month.
bool SettleMonthJournals(const JournalEnv& env, int year, int month) {
    bool ok = true;
    for (JournalKind kind : {JournalKind::Accounting, JournalKind::Second}) {
        Tdbf t;
        t.SetFileName(JournalFileName(env, kind, year, month));
        if (!t.OpenWrite()) {
            if (t.Problem() != DbfProblem::NotFound) ok = false;
            continue;
        }
        // Only the lock is wanted: the header is left as it is.
        ScriptedPrompt batch;
        // Waits up to one minute for appends under way. When no prompt is set, the scripted batch
        // prompt answers the lock question.
        t.SetLockWaitMs(60000);
        if (!t.LockHeaderAsking(JournalFileName(env, kind, year, month), env.prompt ? *env.prompt : batch))
            ok = false;
        t.Close();
    }
    return ok;
}

} // namespace srw
