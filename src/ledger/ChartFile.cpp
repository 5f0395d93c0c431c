/*
 * Reads and writes the year's chart file in a folder. Load fills a Chart from the new or the older
 * file and records the file image that Save compares against. Save locks the chart file at its
 * path, creating it when absent, and retries when the path has been replaced meanwhile. It asks
 * before overwriting changes made elsewhere, writes all records to a temporary file and renames it
 * over the path. Finally it empties the ledger rests file when there is one.
 */
#include "ledger/ChartFile.h"

#include <sys/stat.h>

#include <filesystem>

#include "storage/FileIo.h"
#include "storage/PathResolver.h"
#include "storage/Tdbf.h"
#include "storage/common/Dates.h"

namespace srw {

namespace {

struct FieldDef {
    const char* name;
    int width;
};
// The fields of a new chart file, in record order.
constexpr FieldDef kFields[] = {{"Sh", 3},     {"SubSh", 3},  {"Name", 30},  {"Type", 1},  {"Deskr", 1},  {"Code", 1},
                                {"Debet", 8},  {"Credit", 8}, {"BalA", 3},   {"BalP", 3},  {"Code2", 1},  {"Code3", 1},
                                {"ValCod", 6}, {"EkvSh", 3},  {"EkvSub", 3}, {"Reserv", 8}};

// How often Save opens the path again when, after locking, the path names a different file.
constexpr int kLockedFileAttempts = 5;

// The POSIX file services, remembering the descriptor of the last file
// opened, so that the saver can tell whether the file it locked is still
// the one its path names.
class TrackingIo final : public FileIo {
public:
    int Open(const std::string& path, OpenMode mode) override { return Track(FileIo::Open(path, mode)); }
    int Create(const std::string& path, bool exclusive) override { return Track(FileIo::Create(path, exclusive)); }
    int last() const { return last_; }

private:
    int Track(int fd) {
        if (fd >= 0) last_ = fd;
        return fd;
    }
    int last_ = -1;
};

// The open file and the path are the same file: another saver may have
// renamed a new chart over the path while we waited for the lock on the
// old one, which no one else will ever read again.
bool StillNamed(int fd, const std::string& path) {
    struct stat a {}, b {};
    // A failed stat on either side counts as a different file, so Save closes and tries again.
    if (::fstat(fd, &a) != 0 || ::stat(path.c_str(), &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

Result Fail(Lang lang, std::string_view uk, std::string_view ru) { return Result::Fail(std::string(Pick(lang, uk, ru))); }

} // namespace

ChartFile::ChartFile(std::string folder, int year) : folder_(std::move(folder)), year_(year) {}

std::string ChartFile::ChartName() const { return "shetw" + YearSuffix(year_) + ".dbf"; }
std::string ChartFile::OldChartName() const { return "shet" + YearSuffix(year_) + ".dbf"; }
std::string ChartFile::LedgerRestsName() const { return "mA" + YearSuffix(year_) + ".dbf"; }

std::string ChartFile::PathOf(const std::string& name) const {
    auto path = PathResolver::Join(folder_, name, PathResolver::Purpose::Create);
    return path ? *path : std::string();
}

bool ChartFile::Exists(const std::string& name) const {
    auto path = PathResolver::Join(folder_, name, PathResolver::Purpose::Existing);
    std::error_code ec;
    // The error_code overload does not throw; a missing, unreadable or non-regular path counts as
    // absent.
    return path && std::filesystem::is_regular_file(*path, ec);
}

std::string ChartFile::ImageOf(const std::vector<ChartRecord>& records) {
    std::string image;
    image.reserve(records.size() * ChartRecord::kSize);
    for (const auto& r : records) image.append(r.bytes());
    return image;
}

std::vector<ChartRecord> ChartFile::ReadRecords(Tdbf& table, bool* overflow) {
    std::vector<ChartRecord> out;
    if (overflow) *overflow = false;
    // dBASE records begin with a one-byte deletion flag, so the data are one byte shorter than the
    // record.
    const std::size_t dataLength = static_cast<std::size_t>(table.RecordLength() - 1);
    if (!table.Go(1)) return out;
    while (table.ReadNext()) {
        if (table.IsDeleted()) continue;
        // The overflow flag is raised only when a live record follows the 2 000th, so exactly 2
        // 000 records load without it.
        if (out.size() == static_cast<std::size_t>(Chart::kMaxAccounts)) {
            if (overflow) *overflow = true;
            break;
        }
        out.push_back(ChartRecord::FromBytes(
            {reinterpret_cast<const char*>(table.DataPointer()), dataLength}));
    }
    return out;
}

bool ChartFile::ReadFile(const std::string& name, std::vector<ChartRecord>& out, bool* overflow) const {
    Tdbf table;
    table.SetFileName(PathOf(name));
    if (!table.OpenRead()) return false;
    out = ReadRecords(table, overflow);
    return !table.Error();
}

ChartLoadReport ChartFile::Load(Chart& chart, bool useOldChart, UserPrompt& prompt, Lang lang, bool convertOldChart) {
    ChartLoadReport report;
    // Clearing the chart and image first means a failed read leaves an empty chart with an empty
    // image.
    chart.Clear();
    chart.SetFileImage({});
    std::vector<ChartRecord> records;
    if (useOldChart) {
        // Whether the old file could be read is not checked. An unreadable one gives an empty
        // chart, which the count check below reports.
        ReadFile(OldChartName(), records, &report.overflow);
        // A later save writes the new file: compare with what it holds now.
        std::vector<ChartRecord> current;
        // If the new file is absent or unreadable, the image stays empty. That matches a new file
        // that Save creates with no records.
        if (ReadFile(ChartName(), current, nullptr)) chart.SetFileImage(ImageOf(current));
        chart.Assign(records);
    } else if (Exists(ChartName())) {
        ReadFile(ChartName(), records, &report.overflow);
        chart.Assign(records);
        // The image comes from the loaded records, which ReadRecords capped at the same limit Save
        // reads with, so an unchanged file compares equal.
        chart.SetFileImage(ImageOf(chart.Records()));
    } else {
        if (Exists(OldChartName())) ReadFile(OldChartName(), records, &report.overflow);
        chart.Assign(records);
        // A missing chart is not created empty: a save creates the file,
        // and an empty one would only stand for a year without accounts.
        if (!records.empty() && convertOldChart) {
            // Converting saves at once, which creates the new file and also empties the ledger
            // rests.
            report.converted = true;
            report.conversion = Save(chart, prompt, lang);
        }
    }
    report.count = chart.AccountCount();
    if (report.overflow)
        prompt.Message(MessageKind::Error, Pick(lang, "перевищена максимальна кількість рахунків",
                                                "превышено максимальное количество счетов"));
    if (report.count == 0)
        prompt.Message(MessageKind::Error, Pick(lang, "не знайдено План рахунків!", "не найден План счетов!"));
    if (!report.conversion) prompt.Message(MessageKind::Error, report.conversion.message());
    return report;
}

Result ChartFile::WriteTemporary(const std::string& tmpPath, const std::vector<ChartRecord>& records,
                                 Lang lang) const {
    Tdbf out;
    for (const auto& f : kFields) out.AddField(f.name, 'C', 0, f.width);
    out.SetFileName(tmpPath);
    bool ok = out.CreateFile() && out.LockHeader();
    for (std::size_t i = 0; ok && i < records.size(); ++i) ok = out.AppendData(records[i].bytes().data());
    ok = ok && out.UnlockHeader();  // writes the count and flushes
    const std::string problem = out.ProblemText(lang);
    out.Close();
    if (ok) return Result::Ok();
    // A temporary file that failed to write is removed. When Tdbf gives no problem text, the
    // message names the path.
    FileIo::Default().Remove(tmpPath);
    return Result::Fail(problem.empty() ? std::string(Pick(lang, "Помилка запису у файл ", "Ошибка записи в файл ")) +
                                              tmpPath
                                        : problem);
}

Result ChartFile::Save(Chart& chart, UserPrompt& prompt, Lang lang) {
    const std::string path = PathOf(ChartName());
    if (path.empty()) return Fail(lang, "Неприпустиме ім'я файлу Плану рахунків", "Недопустимое имя файла Плана счетов");

    // Tdbf opens and creates through io, so io.last() is the descriptor of the file just locked.
    TrackingIo io;
    Tdbf table(io);
    for (const auto& f : kFields) table.AddField(f.name, 'C', 0, f.width);
    table.SetFileName(path);
    bool locked = false;
    for (int attempt = 0; attempt < kLockedFileAttempts && !locked; ++attempt) {
        if (!table.OpenWrite()) {
            if (table.Problem() != DbfProblem::NotFound) return Result::Fail(table.ProblemText(lang));
            // Any outcome other than Failed goes on to lock the file.
            if (table.CreateFileExclusive() == Tdbf::CreateOutcome::Failed)
                return Result::Fail(table.ProblemText(lang));
        }
        if (!table.LockHeaderAsking(ChartName(), prompt)) {
            // The prompt has told about a lock held elsewhere; say what was not done.
            std::string text(Pick(lang, "План рахунків не записано", "План счетов не записан"));
            const std::string problem = table.ProblemText(lang);
            if (!problem.empty()) text += ": " + problem;
            return Result::Fail(text);
        }
        // When the path now names a different file, the loop closes the file and opens the path
        // again, five times at most.
        locked = StillNamed(io.last(), table.Path());
        if (!locked) table.Close();
    }
    if (!locked)
        return Fail(lang, "План рахунків весь час замінюють інші робочі місця; не записано",
                    "План счетов все время заменяют другие рабочие места; не записан");

    // Under the lock: has anyone changed the file since we read it?
    bool overflow = false;
    // The file is read again under the lock. If another workstation saved since Load, the image
    // differs and the user decides whether to overwrite. The overflow flag is not used.
    const std::vector<ChartRecord> onDisk = ReadRecords(table, &overflow);
    if (table.Error()) return Result::Fail(table.ProblemText(lang));
    if (ImageOf(onDisk) != chart.FileImage() &&
        !prompt.YesNo(Pick(lang, "План рахунків змінено на іншому робочому місці.\rЗаписати поверх цих змін?",
                           "План счетов изменен на другом рабочем месте.\rЗаписать поверх этих изменений?")))
        return Fail(lang, "План рахунків не записано", "План счетов не записан");

    // The temporary file lies in the chart's folder, so the rename replaces the chart whole rather
    // than rewriting it in place.
    const std::string tmpPath = PathOf(ChartName() + ".tmp");
    if (Result r = WriteTemporary(tmpPath, chart.Records(), lang); !r) return r;
    if (!FileIo::Default().Rename(tmpPath, table.Path())) {
        FileIo::Default().Remove(tmpPath);
        return Result::Fail(std::string(Pick(lang, "Помилка запису у файл ", "Ошибка записи в файл ")) + ChartName());
    }
    // The lock on the old file is held until the new one is in place. A saver waiting on it then
    // finds the path renamed and retries against the new file.
    table.Close();  // releases the lock on the replaced file
    // The image now matches the file, so the next save of this chart asks nothing unless another
    // workstation writes in between.
    chart.SetFileImage(ImageOf(chart.Records()));
    // Every successful save empties the ledger rests. A failure there is reported even though the
    // chart is already written.
    return EmptyLedgerRests(prompt, lang);
}

Result ChartFile::EmptyLedgerRests(UserPrompt& prompt, Lang lang) const {
    if (!Exists(LedgerRestsName())) return Result::Ok();
    Tdbf ledger;
    ledger.SetFileName(PathOf(LedgerRestsName()));
    bool ok = ledger.OpenWrite() && ledger.LockHeaderAsking(LedgerRestsName(), prompt);
    if (ok) {
        ledger.SetRecordCount(0);
        ok = ledger.UnlockHeader();
    }
    if (ok) return Result::Ok();
    return Result::Fail(std::string(Pick(lang, "План рахунків записано, але залишки Головної книги не очищено: ",
                                         "План счетов записан, но остатки Главной книги не очищены: ")) +
                        ledger.ProblemText(lang));
}

} // namespace srw
