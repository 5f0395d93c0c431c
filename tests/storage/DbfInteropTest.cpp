// Tables written here are read by another DBF reader (python3-dbfread), and
// tables written by another tool are read here.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "StorageTestUtil.h"
#include "storage/Tdbf.h"

namespace srw {
namespace {

using test::TempDir;

// SRW_TEST_DATA_DIR in the environment takes precedence over the compiled-in SRW_TEST_DATA_DIR
// macro. The helper scripts live in the storage subfolder of whichever root wins.
std::string DataDir() {
    const char* env = std::getenv("SRW_TEST_DATA_DIR");
    return std::string(env ? env : SRW_TEST_DATA_DIR) + "/storage";
}

// A python interpreter that has dbfread, or empty.
std::string FindPython() {
    // SRW_PYTHON is tried first, then the usual names. Each candidate is probed by actually
    // importing dbfread with all output discarded, and the first one whose command exits with
    // status 0 is returned.
    std::vector<std::string> candidates;
    if (const char* p = std::getenv("SRW_PYTHON")) candidates.push_back(p);
    candidates.push_back("python3");
    candidates.push_back("/usr/bin/python3");
    for (const auto& py : candidates)
        if (std::system((py + " -c 'import dbfread' >/dev/null 2>&1").c_str()) == 0) return py;
    return {};
}

// Collects the command's whole standard output in 4096-byte chunks. If popen fails the result is
// simply empty, and the exit status from pclose is ignored, so a failing script shows up only as
// missing records.
std::string Run(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// dbfread's view: one map per record (key "kind" is L or D).
std::vector<std::map<std::string, std::string>> DbfreadRecords(const std::string& py, const std::string& table) {
    std::vector<std::map<std::string, std::string>> records;
    // The dump script prints one tab-separated line per record: the kind first, then name=value
    // columns, where raw: keys carry hex bytes that compare against Hex below. The table path is
    // put in single quotes for the shell.
    std::istringstream lines(Run(py + " " + DataDir() + "/dbfread_dump.py '" + table + "'"));
    std::string line;
    while (std::getline(lines, line)) {
        // rfind at position 0 is a starts-with test, so the "fields" heading line is skipped.
        if (line.rfind("fields", 0) == 0) continue;
        std::map<std::string, std::string> rec;
        std::istringstream cols(line);
        std::string col;
        std::getline(cols, col, '\t');
        rec["kind"] = col;
        while (std::getline(cols, col, '\t')) {
            auto eq = col.find('=');
            rec[col.substr(0, eq)] = col.substr(eq + 1);
        }
        records.push_back(rec);
    }
    return records;
}

// Lowercase hex, two digits per byte, high nibble first; bytes 0x0a 0xff give "0aff". This makes
// raw field bytes comparable as text with the script's raw: values.
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Every test in this fixture is skipped, not failed, when no interpreter with dbfread is found.
class DbfInterop : public ::testing::Test {
protected:
    void SetUp() override {
        python_ = FindPython();
        if (python_.empty()) GTEST_SKIP() << "python3 with dbfread not found (scripts/install-deps.sh installs it)";
    }
    std::string python_;
};

TEST_F(DbfInterop, DbfreadReadsWhatTdbfWrites) {
    TempDir dir;
    const std::string path = dir / "ours.dbf";
    {
        Tdbf t;
        t.SetFileName(path);
        ASSERT_TRUE(t.AddField("NAME", 'C', 0, 10));
        ASSERT_TRUE(t.AddField("QTY", 'N', 2, 10));
        ASSERT_TRUE(t.AddField("DT", 'D', 0, 8));
        // SUM is an 8-byte character field that SetDouble fills with the double's own bytes, so
        // dbfread is checked only on its raw bytes, which are compared with the in-memory bytes of
        // 1234.56.
        ASSERT_TRUE(t.AddField("SUM", 'C', 0, 8));
        ASSERT_TRUE(t.CreateFile());
        ASSERT_TRUE(t.LockHeader());
        struct Row {
            const char* name;
            const char* qty;
            const char* date;
            double sum;
        } rows[] = {{"\x8f\xe0\xa8", "12,5", "20050301", 1234.56}, {"del", "1", "20240229", -1}, {"x", "-3", "", 0.5}};
        for (const auto& r : rows) {
            t.ClearBuffer();
            t.SetField("NAME", r.name);
            t.SetField("QTY", r.qty);
            t.SetField("DT", r.date);
            t.SetDouble("SUM", r.sum);
            ASSERT_TRUE(t.Append());
        }
        ASSERT_TRUE(t.UnlockHeader());
        // Record numbers are 1-based, so 2 is the "del" row; it is deleted after the header lock
        // is released.
        ASSERT_TRUE(t.DeleteRecord(2));
    }
    // dbfread lists live records before deleted ones, so the row "x" is recs[1] and the deleted
    // "del" row comes last as recs[2].
    auto recs = DbfreadRecords(python_, path);
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0]["kind"], "L");
    // NAME is padded with spaces to its 10-byte width; comparing hex proves the bytes were stored
    // unchanged.
    EXPECT_EQ(recs[0]["raw:NAME"], Hex("\x8f\xe0\xa8       "));
    EXPECT_EQ(recs[0]["QTY"], "12.5");
    EXPECT_EQ(recs[0]["DT"], "2005-03-01");
    const double sum = 1234.56;
    EXPECT_EQ(recs[0]["raw:SUM"], Hex(std::string(reinterpret_cast<const char*>(&sum), 8)));
    EXPECT_EQ(recs[1]["kind"], "L");
    EXPECT_EQ(recs[1]["QTY"], "-3.0");
    // An empty date field reads back in dbfread as None.
    EXPECT_EQ(recs[1]["DT"], "None");
    EXPECT_EQ(recs[2]["kind"], "D");
    EXPECT_EQ(recs[2]["NAME"], "del");
    EXPECT_EQ(recs[2]["DT"], "2024-02-29");
}

TEST_F(DbfInterop, TdbfReadsWhatAnotherToolWrites) {
    TempDir dir;
    const std::string path = dir / "foreign.dbf";
    // The helper script writes the table with another tool; a nonzero exit status fails the test
    // before anything is read.
    ASSERT_EQ(std::system((python_ + " " + DataDir() + "/write_foreign_dbf.py '" + path + "'").c_str()), 0);
    auto recs = DbfreadRecords(python_, path);
    ASSERT_EQ(recs.size(), 3u);  // two live, one deleted

    Tdbf t;
    t.SetFileName(path);
    ASSERT_TRUE(t.OpenRead());
    EXPECT_EQ(t.Problem(), DbfProblem::None);
    ASSERT_EQ(t.FieldCount(), 4);
    EXPECT_EQ(t.Layout().FieldOffset(3), 24);  // computed, the stored bytes are garbage
    EXPECT_TRUE(t.EndMarkInPlace());
    std::vector<std::map<std::string, std::string>> live, deleted;
    while (t.ReadNext()) {
        std::map<std::string, std::string> rec;
        // Each field's raw bytes are hexed under the same raw: keys the dump uses, so both views
        // of a record compare key by key.
        for (const char* f : {"CODE", "AMOUNT", "DAY", "OK"}) rec[std::string("raw:") + f] = Hex(t.GetRaw(f));
        (t.IsDeleted() ? deleted : live).push_back(rec);
    }
    EXPECT_FALSE(t.Error());
    ASSERT_EQ(live.size(), 2u);
    ASSERT_EQ(deleted.size(), 1u);
    // Live records are matched in order with dbfread's first two, and the deleted one with its
    // third. Only keys present in our map are compared, and the loop index is streamed so a
    // mismatch names the record and field.
    for (std::size_t i = 0; i < 3; ++i) {
        auto& ours = i < 2 ? live[i] : deleted[0];
        for (const auto& [k, v] : ours) EXPECT_EQ(v, recs[i][k]) << i << " " << k;
    }
    // Go selects record 3 by number, and the following ReadNext loads it.
    ASSERT_TRUE(t.Go(3));
    ASSERT_TRUE(t.ReadNext());
    EXPECT_EQ(t.GetDate("DAY"), Date(1999, 12, 31));
    // GetValue gives the stored text with its leading spaces, not a parsed number.
    EXPECT_EQ(t.GetValue("AMOUNT"), "     -7.25");
}

} // namespace
} // namespace srw
