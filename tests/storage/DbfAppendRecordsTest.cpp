// Appending a batch of records in one write leaves the same file as
// appending them one by one.

#include <gtest/gtest.h>

#include <string>

#include "StorageTestUtil.h"
#include "storage/Tdbf.h"

namespace srw {
namespace {

using test::ReadAll;
using test::TempDir;

constexpr int kWidth = 12;   // CODE C(4) + SUM C(8)

bool Create(Tdbf& t, const std::string& path, bool scrambled) {
    t.SetFileName(path);
    t.AddField("CODE", 'C', 0, 4);
    t.AddField("SUM", 'C', 0, 8);
    t.SetScrambled(scrambled);
    return t.CreateFile();
}

std::string Data(int i) {
    std::string d = "R" + std::to_string(100 + i);
    d.resize(kWidth, static_cast<char>('a' + i));
    return d;
}

TEST(DbfAppendRecords, SameBytesAsSingleAppendsPlainAndScrambled) {
    for (const bool scrambled : {false, true}) {
        SCOPED_TRACE(scrambled ? "scrambled" : "plain");
        TempDir dir;
        Tdbf one, batch;
        ASSERT_TRUE(Create(one, dir / "one.dbf", scrambled));
        ASSERT_TRUE(Create(batch, dir / "batch.dbf", scrambled));
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(one.AppendData(Data(i).data()));
        one.Close();

        // Two records with the writer lock held by the caller, three taking
        // it for the call, none at all.
        const std::string first = Data(0) + Data(1), rest = Data(2) + Data(3) + Data(4);
        ASSERT_TRUE(batch.LockHeader());
        ASSERT_TRUE(batch.AppendRecords(first.data(), 2));
        ASSERT_TRUE(batch.UnlockHeader());
        ASSERT_TRUE(batch.AppendRecords(rest.data(), 3));
        ASSERT_TRUE(batch.AppendRecords(nullptr, 0));
        EXPECT_EQ(batch.RecordCount(), 5);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(batch.DataPointer()), kWidth), Data(4));
        batch.Close();

        EXPECT_EQ(ReadAll(dir / "batch.dbf"), ReadAll(dir / "one.dbf"));
        Tdbf back;
        back.SetFileName(dir / "batch.dbf");
        back.SetScrambled(scrambled);
        ASSERT_TRUE(back.OpenRead());
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(back.ReadNext());
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.DataPointer()), kWidth), Data(i));
        }
        EXPECT_FALSE(back.ReadNext());
    }
}

} // namespace
} // namespace srw
