// The analytic rests table and its file: the byte image of a rests file of a
// small hand-computed company, the table's arithmetic, the queries, tables
// past the old 32 000-item limit, and the short keys of the file names.

#include <gtest/gtest.h>

#include <cstring>

#include "test_ancalc_fixture.h"

namespace srw::ancalc_test {
namespace {

// 361/1 keeps rests by document and quantities in directory "O".
std::vector<ChartRecord> SmallChart() {
    // Only 361/1 has kPerDoc and kQty; 361/2 shares letter O but is another account, so its
    // postings must stay out of 361/1's table.
    return {Row("311", 'A', ' ', 0), Row("361/1", 'A', 'O', kRecalc | kPerDoc | kQty), Row("361/2", 'A', 'O', kRecalc),
            Row("701", 'P', ' ', 0)};
}

// January of the company: object 5 sold 1000 and paid 400; object 7 bought
// 3 pieces for 250.50; object 9 sold and paid 100 (nets to zero); a sale to
// a material ("M") lands on object 0; object 11 got 2 pieces free of charge.
std::vector<tranz> January() {
    // Worked rests: object 5 under A1 is 1000 − 400 = 600, object 9 is 100 − 100 = 0, object 11 is
    // sum 0 with quantity 2.
    return {Tran({"361/1", 'O', 5}, {"701"}, 1000.0, "A1"), Tran({"361/1", 'O', 7}, {"701"}, 250.5, "B2", 3.0),
            Tran({"311"}, {"361/1", 'O', 5}, 400.0, "A1"),   Tran({"361/1", 'O', 9}, {"701"}, 100.0, "Z"),
            Tran({"311"}, {"361/1", 'O', 9}, 100.0, "Z"),    Tran({"361/1", 'M', 3}, {"701"}, 50.0, "C"),
            Tran({"361/1", 'O', 11}, {"701"}, 0.0, "Q", 2.0)};
}

// Low byte first, then high byte.
std::string Le16(std::uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string Le64(double v) {
    std::string s(8, '\0');
    std::memcpy(s.data(), &v, 8);
    return s;
}
// Names here are at most five characters, so they stop short of byte 11; offset and length each
// fit in one byte.
std::string Descriptor(const char* name, int offset, int length) {
    std::string d(32, '\0');
    std::memcpy(d.data(), name, std::strlen(name));
    d[11] = 'C';
    d[12] = static_cast<char>(offset);
    d[16] = static_cast<char>(length);
    return d;
}
// A leading space byte, 2-byte object, document padded with spaces to 6, 1 month byte and two
// 8-byte doubles: 26 bytes, matching header[10].
std::string Record(std::uint16_t obj, const char* doc, int month, double sum, double nn) {
    std::string ndok(doc);
    ndok.resize(6, ' ');
    return " " + Le16(obj) + ndok + std::string(1, static_cast<char>(month)) + Le64(sum) + Le64(nn);
}

TEST(AnRestsFile, JanuaryOfASmallCompanyToTheByte) {
    Company co(SmallChart());
    ASSERT_TRUE(co.Post(1, January()));
    ASSERT_TRUE(CheckAn(co.env, 1, Code("361/1")));

    // The name is "r", the letter, the key "361_" and "05" for the year.
    const std::string path = co.dir.file("rO361_05.dbf");
    ASSERT_EQ(co.RestsFile('O', "361/1"), path);
    std::string header(32, '\0');
    header[0] = 0x03;
    header[4] = 4;                    // records
    header[8] = static_cast<char>(193); // 32 * (5 + 1) + 1
    header[10] = 26;                  // 1 + 2 + 6 + 1 + 8 + 8
    header[12] = 1;                   // last month written
    // Total size is 193 + 4 × 26 + 1 = 298 bytes; records come in table order 5, 7, 0, 11, with
    // object 9 dropped.
    const std::string expected = header + Descriptor("AOBJ", 0, 2) + Descriptor("NDOK", 2, 6) +
                                 Descriptor("MONTH", 8, 1) + Descriptor("SUM", 9, 8) + Descriptor("NN", 17, 8) +
                                 "\x0D" + Record(5, "A1", 1, 600.0, 0.0) + Record(7, "B2", 1, 250.5, 3.0) +
                                 Record(0, "C", 1, 50.0, 0.0) + Record(11, "Q", 1, 0.0, 2.0) + "\x1A";
    std::string actual = co.Bytes(path);
    // Sizes are checked first, so the copy of bytes 1–3 below cannot run past a shorter actual
    // image.
    ASSERT_EQ(actual.size(), expected.size());
    // Bytes 1-3 are the date of the last write.
    std::memcpy(actual.data() + 1, expected.data() + 1, 3);
    EXPECT_EQ(actual, expected) << "object 9 netted to zero and must leave no record";
}

TEST(AnRestsFile, SecondAmountOnlyInFilesOfTheTwoAnalyticsVersion) {
    Company co(SmallChart());
    co.env.secondAmount = true;
    TAnCalc calc(co.env);
    calc.SetAccount(Code("361/1"));
    calc.AddItem('O', 4, "D1", 10.0, 1.0, 7.5);
    ASSERT_TRUE(calc.WriteRests(1, nullptr));
    Tdbf t;
    t.SetFileName(co.RestsFile('O', "361/1"));
    ASSERT_TRUE(t.OpenRead());
    // 34 = 26 + 8 for the SUM2 column that the second amount adds.
    EXPECT_EQ(t.RecordLength(), 34);
    ASSERT_TRUE(t.ReadNext());
    EXPECT_DOUBLE_EQ(t.GetDouble("SUM2"), 7.5);
    TAnCalc back(co.env);
    back.SetAccount(Code("361/1"));
    // Reading back must restore sum2 as well, not only the column in the file.
    ASSERT_TRUE(back.ReadRests(1));
    ASSERT_EQ(back.Count(), 1);
    EXPECT_DOUBLE_EQ(back.Items()[0].sum2, 7.5);
}

TEST(TAnCalcTable, AddTransSignsObjectsDocumentsAndSplit) {
    Company co(SmallChart());
    TTran tt(co.env.journal);
    for (const tranz& t : January()) tt.Add(t);
    tt.Add(Tran({"361/2", 'O', 5}, {"701"}, 999.0, "A1"));         // another sub-account: not ours
    tt.Add(Tran({"361"}, {"701"}, 999.0, "A1"));                   // the synthetic account: not ours
    tt.Add(Tran({"361/1", 'O', 12}, {"361/1", 'O', 13}, 30.0, "T")); // both sides count
    tt.Add(Tran({"361/1", 'O', 5}, {"701"}, 20.0, "A2"));          // a second document of object 5

    TAnCalc calc(co.env);
    ASSERT_TRUE(calc.SetAccount(Code("361/1")));
    calc.AddTrans(tt);
    struct Expect { std::uint16_t object; const char* doc; double sum; double nn; };
    // Items keep the order of first appearance. Object 9 stays in the table at 0, since only the
    // written file drops zero rests. The transfer gives +30 to object 12 and −30 to object 13.
    const Expect want[] = {{5, "A1    ", 600, 0}, {7, "B2    ", 250.5, 3}, {9, "Z     ", 0, 0},
                           {0, "C     ", 50, 0},  {11, "Q     ", 0, 2},    {12, "T     ", 30, 0},
                           {13, "T     ", -30, 0}, {5, "A2    ", 20, 0}};
    ASSERT_EQ(calc.Count(), 8);
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calc.Items()[i].object, want[i].object);
        EXPECT_EQ(std::string(calc.Items()[i].doc.data(), 6), want[i].doc);
        EXPECT_DOUBLE_EQ(calc.Items()[i].sum, want[i].sum);
        EXPECT_DOUBLE_EQ(calc.Items()[i].nn, want[i].nn);
    }
    double debit = 0, credit = 0;
    // Positive rests add to debit and negative rests add their size to credit: 600 + 250.5 + 50 +
    // 30 + 20 = 950.5 and 30. Zero rests add to neither.
    calc.Split(debit, credit);
    EXPECT_DOUBLE_EQ(debit, 600 + 250.5 + 50 + 30 + 20);
    EXPECT_DOUBLE_EQ(credit, 30);

    // Without rests by document every document of an object is one rest.
    co.chart.Assign({Row("361/1", 'A', 'O', kRecalc)});
    // Setting the account again must empty the table: the count below is 7, not 8 + 7.
    ASSERT_TRUE(calc.SetAccount(Code("361/1")));
    calc.AddTrans(tt);
    // A1 and A2 of object 5 merge into one rest, 600 + 20 = 620, under a blank document.
    EXPECT_EQ(calc.Count(), 7);
    EXPECT_EQ(std::string(calc.Items()[0].doc.data(), 6), "      ");
    EXPECT_DOUBLE_EQ(calc.Items()[0].sum, 620.0);
}

TEST(TAnCalcTable, SecondLevelReadsTheSecondAnalytics) {
    // The fifth argument 'S' is the second analytic letter. SetAccount2 picks it, so the item's
    // object is the debit's second object 9, not the first-level 4.
    Company co({Row("281", 'A', 'T', kRecalc | kQty, 'S')});
    tranz t = Tran({"281", 'T', 4}, {"631"}, 80.0, "", 2.0);
    t.SetDebitLetter2('S');
    t.SetDebitObject2(9);
    TTran tt(co.env.journal);
    tt.Add(t);
    TAnCalc calc(co.env);
    ASSERT_TRUE(calc.SetAccount2(Code("281")));
    EXPECT_EQ(calc.Letter(), 'S');
    calc.AddTrans(tt);
    ASSERT_EQ(calc.Count(), 1);
    EXPECT_EQ(calc.Items()[0].object, 9);
    EXPECT_DOUBLE_EQ(calc.Items()[0].nn, 2.0);
}

class AnQueries : public ::testing::Test {
protected:
    // February needs January's rests, so both months are posted in order before month 2 is
    // computed.
    void SetUp() override {
        ASSERT_TRUE(co.Post(1, January()));
        // February: object 5 buys again under a new document, pays A1 off.
        ASSERT_TRUE(co.Post(2, {Tran({"361/1", 'O', 5}, {"701"}, 70.0, "A3", 1.0),
                                Tran({"311"}, {"361/1", 'O', 5}, 600.0, "A1")}));
        ASSERT_TRUE(CheckAn(co.env, 2, Code("361/1")));
    }
    Company co{SmallChart()};
};

TEST_F(AnQueries, GetAnRestPerMonthObjectAndDocument) {
    struct Case { int month; std::uint16_t object; const char* doc; double sum; double nn; };
    const Case cases[] = {
        {1, 5, "", 600, 0},  {1, 5, "A1", 600, 0}, {1, 7, "", 250.5, 3}, {1, 0, "", 50, 0}, {1, 9, "", 0, 0},
        {2, 5, "", 70, 1},   {2, 5, "A1", 0, 0},   {2, 5, "A3", 70, 1},  {2, 7, "B2", 250.5, 3},
        {3, 5, "", 0, 0},    // never computed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.object) + "/" + c.doc);
        const AnRest r = GetAnRest(co.env, c.month, 'O', Code("361/1"), c.object, c.doc);
        EXPECT_DOUBLE_EQ(r.sum, c.sum);
        EXPECT_DOUBLE_EQ(r.nn, c.nn);
    }
}

TEST_F(AnQueries, GetAnDocsListsTheOpenDocuments) {
    ASSERT_TRUE(co.Post(2, {Tran({"361/1", 'O', 5}, {"701"}, 5.0, "A4")}));
    ASSERT_TRUE(CheckAn(co.env, 2, Code("361/1")));
    // Each document with a rest is followed by CR LF. February's 600 payment closes A1, so month 2
    // lists A3 and A4; an object with none gives an empty string.
    EXPECT_EQ(GetAnDocs(co.env, 1, 'O', Code("361/1"), 5), "A1\r\n");
    EXPECT_EQ(GetAnDocs(co.env, 2, 'O', Code("361/1"), 5), "A3\r\nA4\r\n");
    EXPECT_EQ(GetAnDocs(co.env, 2, 'O', Code("361/1"), 9), "");
}

TEST_F(AnQueries, GetAnOborotByKind) {
    struct Case { char kind; const char* pattern; int month; std::uint16_t object; double want; };
    const Case cases[] = {
        {'D', "361/1", 1, 5, 1000}, {'C', "361/1", 1, 5, 400}, {'D', "361", 1, 5, 1000}, {'D', "361/1", 1, 7, 250.5},
        {'I', "361/1", 1, 7, 3},    {'O', "361/1", 1, 7, 0},   {'C', "361/1", 2, 5, 600}, {'I', "361/1", 2, 5, 1},
        {'D', "*", 1, 9, 200},   // both of object 9's transactions have a debit      {'X', "361/1", 1, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.kind) + c.pattern + " " + std::to_string(c.month));
        EXPECT_DOUBLE_EQ(GetAnOborot(co.env, c.kind, Code(c.pattern), c.month, c.object, 'O'), c.want);
    }
}

TEST(AnQueriesSummary, OpeningRestOfASummaryAccountTotalsItsSubAccounts) {
    // Only 361 is flagged as having sub-accounts; 362/1 belongs to another account and must not
    // enter 361's total.
    Company co({Row("361", 'A', 'O', ChartRecord::kHasSubAccounts), Row("361/1", 'A', 'O', 0),
                Row("361/2", 'A', 'O', 0), Row("362/1", 'A', 'O', 0)});
    // ThreeThree gives each sub-account its own key (361/1 → 3611), so the three opening files do
    // not collide.
    co.env.keyRule = RestKeyRule::ThreeThree;
    const std::pair<const char*, double> opening[] = {{"361/1", 10}, {"361/2", 32}, {"362/1", 1000}};
    for (const auto& [code, sum] : opening) {
        TAnCalc calc(co.env);
        calc.SetAccount(Code(code));
        // Month 0 holds the opening rests.
        calc.AddItem('O', 3, "", sum, 0, 0);
        ASSERT_TRUE(calc.WriteRests(0, nullptr));
    }
    // 10 + 32 = 42; 362/1's 1000 is left out.
    EXPECT_DOUBLE_EQ(GetAnRest(co.env, 0, 'O', Code("361"), 3).sum, 42.0);
    EXPECT_DOUBLE_EQ(GetAnRest(co.env, 0, 'O', Code("361/2"), 3).sum, 32.0);
    EXPECT_DOUBLE_EQ(GetAnRest(co.env, 1, 'O', Code("361"), 3).sum, 0.0);   // its own file: none
}

// The old table merged every pair past the 32 000th into the last item.
TEST(TAnCalcTable, SeventyThousandRestsStayApart) {
    Company co(SmallChart());
    TAnCalc calc(co.env);
    calc.SetAccount(Code("361/1"));
    // 35 000 objects × 2 documents = 70 000 items, well past 32 000.
    constexpr int kObjects = 35000;
    for (int o = 1; o <= kObjects; ++o) {
        calc.AddItem('O', static_cast<std::uint16_t>(o), "D1", o, 0, 0);
        calc.AddItem('O', static_cast<std::uint16_t>(o), "D2", -1.0, 0, 0);
    }
    // The highest object with a document of six 0xFF bytes: the one key
    // that is all ones, and still one rest.
    const std::string ffDoc(6, '\xFF');
    calc.AddItem('O', 65535, ffDoc, 2.0, 0, 0);
    calc.AddItem('O', 65535, ffDoc, 3.0, 0, 0);
    // 70 000 + 1: the second add of the same key merged into the first, 2 + 3 = 5.
    ASSERT_EQ(calc.Count(), 2 * kObjects + 1);
    EXPECT_DOUBLE_EQ(calc.Items().back().sum, 5.0);
    // This brings the key to 0, so the written file drops it and 70 000 items come back.
    calc.AddItem('O', 65535, ffDoc, -5.0, 0, 0);
    ASSERT_TRUE(calc.WriteRests(1, nullptr));
    EXPECT_EQ(co.prompt.messages(), 0);

    TAnCalc back(co.env);
    back.SetAccount(Code("361/1"));
    ASSERT_TRUE(back.ReadRests(1));
    ASSERT_EQ(back.Count(), 2 * kObjects);
    // The last item read is object 35 000's D2 at −1, so table order survives the round trip
    // through the file.
    EXPECT_EQ(back.Items().back().object, kObjects);
    EXPECT_DOUBLE_EQ(back.Items().back().sum, -1.0);
    double debit = 0, credit = 0;
    back.Split(debit, credit);
    // 1 + … + 35 000 = 35 000 × 35 001 / 2 = 612 517 500; the credit is 35 000 rests of −1.
    EXPECT_DOUBLE_EQ(debit, kObjects * (kObjects + 1.0) / 2);
    EXPECT_DOUBLE_EQ(credit, kObjects);
    EXPECT_DOUBLE_EQ(GetAnRest(co.env, 1, 'O', Code("361/1"), 34999, "D1").sum, 34999.0);
}

TEST(RestKeys, NamesUnderEachRule) {
    struct Case { const char* code; RestKeyRule rule; const char* key; };
    const Case cases[] = {
        {"361/1", RestKeyRule::TwoTwo, "361_"},    {"361/1", RestKeyRule::ThreeOne, "3611"},
        {"361/1", RestKeyRule::ThreeThree, "3611"}, {"20", RestKeyRule::TwoTwo, "20__"},
        {"20", RestKeyRule::ThreeThree, "20__"},    {"631/12", RestKeyRule::TwoTwo, "6312"},
        {"631/12", RestKeyRule::ThreeOne, "6311"},  {"631/12", RestKeyRule::ThreeThree, "63112"},
    };
    // Short keys are filled with '_' up to four characters (20 → 20__); ThreeThree can give five
    // (631/12 → 63112).
    for (const Case& c : cases) EXPECT_EQ(RestKey(Code(c.code), c.rule), c.key) << c.code;
    // The file name is "r", the letter, the key, the last two digits of the year and ".dbf".
    EXPECT_EQ(RestsFileBaseName('O', Code("631/12"), RestKeyRule::TwoTwo, 2005), "rO631205.dbf");
    EXPECT_EQ(YearFileBaseName('O', Code("20/1"), 2005), "zO20_1__2005.dbf");
}

TEST(RestKeys, AccountsSharingAFileAreRefused) {
    Company co({Row("361/01", 'A', 'O', kRecalc), Row("362/01", 'A', 'O', kRecalc), Row("631/01", 'P', 'O', kRecalc),
                Row("632/01", 'P', 'K', kRecalc)});
    // Under TwoTwo, 361/01 and 362/01 share a file with letter O, and the message lists both.
    // 632/01 has letter K, so it never shares a file with 631/01.
    const Result clash = CheckRestKeys(co.chart, RestKeyRule::TwoTwo, 2005, Lang::Russian);
    ASSERT_FALSE(clash.ok());
    EXPECT_NE(clash.message().find("361/01, 362/01"), std::string::npos) << clash.message();
    EXPECT_EQ(clash.message().find("632/01"), std::string::npos) << "another letter, another file";
    EXPECT_TRUE(CheckRestKeys(co.chart, RestKeyRule::ThreeThree, 2005, Lang::Russian).ok());

    // The calculator will not mix the two accounts' rests in one file.
    TAnCalc calc(co.env);
    calc.SetAccount(Code("361/01"));
    calc.AddItem('O', 1, "", 5.0, 0, 0);
    // Writing and reading both refuse; the prompt names the other account, and no file is left
    // behind.
    EXPECT_FALSE(calc.WriteRests(1, nullptr));
    EXPECT_FALSE(calc.ReadRests(0));
    EXPECT_NE(co.prompt.last().find("362/01"), std::string::npos) << co.prompt.last();
    EXPECT_FALSE(std::filesystem::exists(co.RestsFile('O', "361/01")));
    EXPECT_FALSE(CheckAn(co.env, 1, Code("361/01")));
    const int told = co.prompt.messages();
    // The query refuses too, returns 0 and tells the user exactly once.
    EXPECT_DOUBLE_EQ(GetAnRest(co.env, 1, 'O', Code("362/01"), 1).sum, 0.0);
    EXPECT_EQ(co.prompt.messages(), told + 1);

    // The calculator built earlier sees the changed rule in co.env when it writes.
    co.env.keyRule = RestKeyRule::ThreeThree;
    EXPECT_TRUE(calc.WriteRests(1, nullptr));
}

} // namespace
} // namespace srw::ancalc_test
