// The chart file: the bytes of a save, loading and conversion, the lock and
// the re-read under it, and the General Ledger rests emptied by a save.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "LedgerTestDir.h"
#include "ledger/ChartFile.h"
#include "storage/Tdbf.h"

namespace srw {
namespace {

constexpr int kYear = 2026;

ChartRecord Rec(const std::string& acc, const std::string& sub, char type, double debit, double credit,
                const std::string& name) {
    ChartRecord r;
    r.SetCode(AccountCode::FromParts(acc, sub));
    r.SetType(type);
    r.SetName(name);
    r.SetDebet(debit);
    r.SetCredit(credit);
    return r;
}

void PutU16(std::string& s, std::size_t at, unsigned v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}

std::string Double(double v) {
    std::string s(8, '\0');
    std::memcpy(s.data(), &v, 8);
    return s;
}

// A dBASE III table as the layout is documented: header, one descriptor per
// field (name zero-padded to 11, type, offset in the record data, length),
// 0x0D, the records each behind a blank deletion flag, and the end mark.
std::string ExpectedChartFile(const std::vector<std::string>& records, int yy, int mm, int dd) {
    const std::vector<std::pair<std::string, int>> fields = {
        {"SH", 3},    {"SUBSH", 3}, {"NAME", 30},  {"TYPE", 1},   {"DESKR", 1},  {"CODE", 1},
        {"DEBET", 8}, {"CREDIT", 8}, {"BALA", 3},  {"BALP", 3},   {"CODE2", 1},  {"CODE3", 1},
        {"VALCOD", 6}, {"EKVSH", 3}, {"EKVSUB", 3}, {"RESERV", 8}};
    std::string out(32, '\0');
    out[0] = 0x03;
    out[1] = static_cast<char>(yy);
    out[2] = static_cast<char>(mm);
    out[3] = static_cast<char>(dd);
    const unsigned n = static_cast<unsigned>(records.size());
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    PutU16(out, 8, 32 * 17 + 1);
    PutU16(out, 10, 84);
    int offset = 0;
    for (const auto& [name, width] : fields) {
        std::string d(32, '\0');
        std::memcpy(d.data(), name.data(), name.size());
        d[11] = 'C';
        PutU16(d, 12, static_cast<unsigned>(offset));
        d[16] = static_cast<char>(width);
        out += d;
        offset += width;
    }
    EXPECT_EQ(offset, 83);
    out += '\x0D';
    for (const auto& r : records) out += ' ' + r;
    out += '\x1A';
    return out;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes a table with the given fields and record data (flag included).
void WriteTable(const std::string& path, const std::vector<std::pair<std::string, int>>& fields,
                const std::vector<std::string>& dataRecords, const std::vector<bool>& deleted = {}) {
    Tdbf t;
    for (const auto& [name, width] : fields) ASSERT_TRUE(t.AddField(name, 'C', 0, width));
    t.SetFileName(path);
    ASSERT_TRUE(t.CreateFile());
    for (std::size_t i = 0; i < dataRecords.size(); ++i) {
        ASSERT_TRUE(t.AppendData(dataRecords[i].data()));
        if (i < deleted.size() && deleted[i]) {
            ASSERT_TRUE(t.DeleteRecord(static_cast<std::int64_t>(i + 1)));
        }
    }
    t.Close();
}

TEST(ChartFileSave, BytesFollowTheLayout) {
    test::TempDir dir;
    Chart chart;
    ChartRecord cash = Rec("301", "", 'A', 1234.5, 0, "Каса");
    cash.SetDirectory('K');
    cash.SetBalanceAsset("230");
    ChartRecord usd = Rec("02", "1", 'F', 10, 0, "Валюта");
    usd.SetDirectory('V');
    usd.Set(ChartRecord::kCurrency, true);
    usd.SetCurrencyCode("usd");
    usd.SetEquivalentAccount(ParseCode("312"));
    usd.SetVisibleToAll(false);
    ASSERT_TRUE(chart.InsertAccount(cash));
    ASSERT_TRUE(chart.InsertAccount(usd));
    ASSERT_EQ(chart.AccountCount(), 2);  // 02/1 is off-balance: no synthetic 02

    ScriptedPrompt prompt;
    ChartFile file(dir.str(), kYear);
    ASSERT_TRUE(file.Save(chart, prompt, Lang::Russian).ok());

    // The record data, field by field; the name in the DOS page.
    auto field = [](std::string s, std::size_t n) { s.resize(n, ' '); return s; };
    const std::string kassa = "\x8A\xA0\xE1\xA0";  // "Каса" in the DOS page
    const std::string valuta = "\x82\xA0\xAB\xEE\xE2\xA0";
    const std::string rec301 = field("301", 3) + field("", 3) + field(kassa, 30) + "A" + std::string(1, '\0') + "K" +
                               Double(1234.5) + Double(0) + "230" + field("", 3) + " " + std::string(1, '\0') +
                               field("", 6) + field("", 6) + std::string("  \0 \0   ", 8);
    const std::string rec021 = field("02", 3) + field("1", 3) + field(valuta, 30) + "F" + "\x40" + "V" + Double(10) +
                               Double(0) + field("", 3) + field("", 3) + " " + std::string(1, '\0') + field("USD", 6) +
                               field("312", 3) + field("", 3) + std::string("  \0N\0   ", 8);
    ASSERT_EQ(rec301.size(), 83u);
    ASSERT_EQ(rec021.size(), 83u);

    const std::string actual = ReadAll(dir.file("shetw26.dbf"));
    ASSERT_GE(actual.size(), 4u);
    // The header carries the date of the save.
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    EXPECT_EQ(actual, ExpectedChartFile({rec021, rec301}, tm.tm_year, tm.tm_mon + 1, tm.tm_mday));
    EXPECT_FALSE(std::filesystem::exists(dir.file("shetw26.dbf.tmp")));

    // Read back, the chart is the same to the byte.
    Chart again;
    ASSERT_EQ(file.Load(again, false, prompt, Lang::Russian).count, 2);
    EXPECT_EQ(again.Records(), chart.Records());
    EXPECT_EQ(prompt.messages(), 0);
}

const std::vector<std::pair<std::string, int>> kOldFields = {{"SH", 3}, {"SUBSH", 3}, {"NAME", 30}, {"TYPE", 1}};

TEST(ChartFileLoad, OldChartIsConvertedOnFirstUse) {
    test::TempDir dir;
    std::string live = "10 " + std::string("1  ") + std::string(30, ' ') + "A";
    live.replace(6, 4, "Cash");
    std::string gone = "20    " + std::string(30, ' ') + "P";
    WriteTable(dir.file("shet26.dbf"), kOldFields, {live, gone}, {false, true});

    Chart chart;
    ScriptedPrompt prompt;
    ChartFile file(dir.str(), kYear);
    const ChartLoadReport report = file.Load(chart, false, prompt, Lang::Russian);
    EXPECT_TRUE(report.converted);
    EXPECT_TRUE(report.conversion.ok()) << report.conversion.message();
    ASSERT_EQ(chart.AccountCount(), 1);  // the deleted record is skipped
    const ChartRecord& r = chart.GetAccount(0);
    EXPECT_EQ(FormatCode(r.Code()), "10/1");
    EXPECT_EQ(r.Name(), "Cash");
    EXPECT_EQ(r.Type(), 'A');
    EXPECT_EQ(r.bytes().substr(37), std::string(46, ' '));  // the missing bytes read as spaces
    ASSERT_TRUE(std::filesystem::exists(dir.file("shetw26.dbf")));

    // The new file is read from now on, also after the old one has gone.
    std::filesystem::remove(dir.file("shet26.dbf"));
    Chart again;
    EXPECT_FALSE(file.Load(again, false, prompt, Lang::Russian).converted);
    EXPECT_EQ(again.Records(), chart.Records());
    EXPECT_EQ(prompt.messages(), 0);
}

TEST(ChartFileLoad, NamesCarryTheYearDigits) {
    EXPECT_EQ(ChartFile("", 2005).ChartName(), "shetw05.dbf");
    EXPECT_EQ(ChartFile("", 1998).OldChartName(), "shet98.dbf");
    EXPECT_EQ(ChartFile("", 2026).LedgerRestsName(), "mA26.dbf");
}

// A year without a chart is reported; no empty file is left behind to
// stand for a chart that was never made.
TEST(ChartFileLoad, MissingChartIsReportedAndNotCreated) {
    test::TempDir dir;
    Chart chart;
    ScriptedPrompt prompt;
    ChartFile file(dir.str(), kYear);
    EXPECT_EQ(file.Load(chart, false, prompt, Lang::Ukrainian).count, 0);
    EXPECT_EQ(prompt.last(), "не знайдено План рахунків!");
    EXPECT_FALSE(std::filesystem::exists(dir.file("shetw26.dbf")));
}

TEST(ChartFileLoad, OldChartIsOnlyReadWhenConversionIsNotWanted) {
    test::TempDir dir;
    WriteTable(dir.file("shet26.dbf"), kOldFields, {"10    " + std::string(30, ' ') + "A"});
    Chart chart;
    ScriptedPrompt prompt;
    const ChartLoadReport report = ChartFile(dir.str(), kYear).Load(chart, false, prompt, Lang::Russian, false);
    EXPECT_FALSE(report.converted);
    EXPECT_EQ(chart.AccountCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("shetw26.dbf")));
}

TEST(ChartFileLoad, RecordsBeyondTheLimitAreLeftOutWithAMessage) {
    test::TempDir dir;
    std::vector<std::string> recs;
    for (int i = 0; i < Chart::kMaxAccounts + 1; ++i) {
        std::string code = std::to_string(i);
        code.resize(6, ' ');
        recs.push_back(code + std::string(30, ' ') + "A");
    }
    WriteTable(dir.file("SHETW26.DBF"), kOldFields, recs);  // found whatever the case
    Chart chart;
    ScriptedPrompt prompt;
    const ChartLoadReport report = ChartFile(dir.str(), kYear).Load(chart, false, prompt, Lang::Russian);
    EXPECT_TRUE(report.overflow);
    EXPECT_EQ(chart.AccountCount(), Chart::kMaxAccounts);
    EXPECT_EQ(prompt.last(), "превышено максимальное количество счетов");
}

TEST(ChartFileSave, EmptiesTheLedgerRestsButKeepsTheirHeader) {
    test::TempDir dir;
    const std::string ledger = dir.file("mA26.dbf");
    WriteTable(ledger, {{"SH", 6}, {"SUM", 8}}, {std::string(14, 'x'), std::string(14, 'y')});
    {
        Tdbf t;
        t.SetFileName(ledger);
        ASSERT_TRUE(t.OpenWrite());
        const std::uint8_t closed[2] = {0x0F, 0x00};
        ASSERT_TRUE(t.PatchReserved(0, closed));
    }
    Chart chart;
    ASSERT_TRUE(chart.InsertAccount(Rec("10", "", 'A', 0, 0, "x")));
    ScriptedPrompt prompt;
    ASSERT_TRUE(ChartFile(dir.str(), kYear).Save(chart, prompt, Lang::Russian).ok());

    Tdbf t;
    t.SetFileName(ledger);
    ASSERT_TRUE(t.OpenRead());
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.ReadReserved().value()[0], 0x0F);  // the closed months survive
}

// Two workstations loaded the same chart; the first saves. The second finds
// the change under the lock and writes over it only when the user says so.
TEST(ChartFileSave, ChangeByAnotherWorkstationIsNotLostSilently) {
    test::TempDir dir;
    ScriptedPrompt quiet;
    ChartFile file(dir.str(), kYear);
    {
        Chart seed;
        ASSERT_TRUE(seed.InsertAccount(Rec("10", "", 'A', 0, 0, "seed")));
        ASSERT_TRUE(file.Save(seed, quiet, Lang::Russian).ok());
    }
    Chart first, second;
    file.Load(first, false, quiet, Lang::Russian);
    file.Load(second, false, quiet, Lang::Russian);
    ASSERT_TRUE(first.InsertAccount(Rec("20", "", 'A', 0, 0, "first")));
    ASSERT_TRUE(file.Save(first, quiet, Lang::Russian).ok());
    EXPECT_EQ(quiet.questions(), 0);
    const std::string afterFirst = ReadAll(dir.file("shetw26.dbf"));

    ASSERT_TRUE(second.InsertAccount(Rec("30", "", 'A', 0, 0, "second")));
    ScriptedPrompt no(false);
    EXPECT_FALSE(file.Save(second, no, Lang::Russian).ok());
    EXPECT_EQ(no.questions(), 1);
    EXPECT_EQ(ReadAll(dir.file("shetw26.dbf")), afterFirst);

    ScriptedPrompt yes(true);
    EXPECT_TRUE(file.Save(second, yes, Lang::Russian).ok());
    Chart now;
    file.Load(now, false, quiet, Lang::Russian);
    EXPECT_EQ(now.Records(), second.Records());
    // Saved once, the second chart is in step with the file again.
    ASSERT_TRUE(second.InsertAccount(Rec("40", "", 'A', 0, 0, "more")));
    ScriptedPrompt again;
    EXPECT_TRUE(file.Save(second, again, Lang::Russian).ok());
    EXPECT_EQ(again.questions(), 0);
}


TEST(ChartFileSave, FailedWriteLeavesTheFileAsItWas) {
    test::TempDir dir;
    ScriptedPrompt prompt;
    ChartFile file(dir.str(), kYear);
    Chart chart;
    ASSERT_TRUE(chart.InsertAccount(Rec("10", "", 'A', 0, 0, "a")));
    ASSERT_TRUE(file.Save(chart, prompt, Lang::Russian).ok());
    const std::string before = ReadAll(dir.file("shetw26.dbf"));

    // The temporary file cannot be made: a folder stands in its place.
    std::filesystem::create_directory(dir.file("shetw26.dbf.tmp"));
    ASSERT_TRUE(chart.InsertAccount(Rec("20", "", 'A', 0, 0, "b")));
    const Result r = file.Save(chart, prompt, Lang::Russian);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.message().empty());
    EXPECT_EQ(ReadAll(dir.file("shetw26.dbf")), before);
    EXPECT_EQ(chart.AccountCount(), 2);  // the edit stays in memory

    // Once the obstacle is gone, the same chart saves without a question.
    std::filesystem::remove(dir.file("shetw26.dbf.tmp"));
    EXPECT_TRUE(file.Save(chart, prompt, Lang::Russian).ok());
    EXPECT_EQ(prompt.questions(), 0);
}

TEST(ChartFileLoad, OldChartSettingReadsTheOldFile) {
    test::TempDir dir;
    std::string old = "50    " + std::string(30, ' ') + "P";
    WriteTable(dir.file("shet26.dbf"), kOldFields, {old});
    ScriptedPrompt prompt;
    ChartFile file(dir.str(), kYear);
    Chart chart;
    ASSERT_TRUE(chart.InsertAccount(Rec("10", "", 'A', 0, 0, "new")));
    ASSERT_TRUE(file.Save(chart, prompt, Lang::Russian).ok());

    Chart loaded;
    EXPECT_EQ(file.Load(loaded, true, prompt, Lang::Russian).count, 1);
    EXPECT_EQ(FormatCode(loaded.GetAccount(0).Code()), "50");
    // Saving it writes the new file, which it knew as it was: no question.
    EXPECT_TRUE(file.Save(loaded, prompt, Lang::Russian).ok());
    EXPECT_EQ(prompt.questions(), 0);
    Chart now;
    file.Load(now, false, prompt, Lang::Russian);
    EXPECT_EQ(now.Records(), loaded.Records());
}


// A saver that waited for the lock of a file which another workstation then
// replaced must not take the old, unlinked file's contents for the chart:
// it looks again at the file the name now holds.
TEST(ChartFileSave, ReplacedWhileWaitingForTheLockIsNoticed) {
    test::TempDir dir;
    ScriptedPrompt quiet;
    ChartFile file(dir.str(), kYear);
    Chart mine;
    ASSERT_TRUE(mine.InsertAccount(Rec("10", "", 'A', 0, 0, "old")));
    ASSERT_TRUE(file.Save(mine, quiet, Lang::Russian).ok());
    ASSERT_TRUE(mine.InsertAccount(Rec("20", "", 'A', 0, 0, "mine")));

    const std::string path = dir.file("shetw26.dbf");
    Tdbf holder;
    holder.SetFileName(path);
    ASSERT_TRUE(holder.OpenWrite());
    ASSERT_TRUE(holder.LockHeader());

    ScriptedPrompt no(false);
    Result saved;
    std::thread saver([&] { saved = file.Save(mine, no, Lang::Russian); });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // Another workstation's save: a changed copy renamed over the chart.
    std::string replaced = ReadAll(path);
    const std::size_t name = replaced.find("old");
    ASSERT_NE(name, std::string::npos);
    replaced.replace(name, 3, "new");
    std::ofstream(dir.file("other.tmp"), std::ios::binary) << replaced;
    std::filesystem::rename(dir.file("other.tmp"), path);
    holder.UnlockHeader();
    holder.Close();
    saver.join();

    EXPECT_FALSE(saved.ok());
    EXPECT_EQ(no.questions(), 1);
    EXPECT_EQ(ReadAll(path), replaced);
}

} // namespace
} // namespace srw
