/*
 * Tests path helpers and ExpandName, which turns a name template into an upper-cased file name
 * that gets ".DBF" when it has no usable extension. After '|', M gives the two-digit month from
 * the third argument, Y gives the two-digit year, and S followed by name;initial;width draws a
 * zero-padded number from a SequenceSource counter. Before it draws a number, ExpandName asks the
 * source whether a file in the template's folder matches the name with '*' in place of the number.
 * When there is a match, that file's name is used and the counter is left alone. FakeSequence
 * keeps the counters and the answer to that search in memory.
 */
#include "storage/common/FileNames.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace srw {
namespace {

TEST(FileNames, FoldersAndExtensions) {
    // Surrounding spaces are trimmed before a backslash is added. A trailing forward slash also
    // counts as a separator, and blank input gives an empty string rather than a lone backslash.
    EXPECT_EQ(WithBackslash(" C:\\DATA "), "C:\\DATA\\");
    EXPECT_EQ(WithBackslash("FORM\\"), "FORM\\");
    EXPECT_EQ(WithBackslash("data/"), "data/");
    EXPECT_EQ(WithBackslash("  "), "");

    EXPECT_EQ(FolderOf("C:\\A\\B.DBF"), "C:\\A\\");
    // With a drive prefix and no backslash, the folder is everything up to and including the
    // colon.
    EXPECT_EQ(FolderOf("C:X.DBF"), "C:");
    EXPECT_EQ(FolderOf("a/b/c.txt"), "a/b/");
    EXPECT_EQ(FolderOf("x.dbf"), "");

    EXPECT_EQ(ChangeExt("a.txt", "dbf"), "a.dbf");
    EXPECT_EQ(ChangeExt("a.b.c", ".XSR"), "a.b.XSR");
    EXPECT_EQ(ChangeExt("a", "DBF"), "a.DBF");
    EXPECT_EQ(ChangeExt("dir.x\\name", "txt"), "dir.x\\name.txt");
    // A name made only of dots keeps all of them and gets ".x" appended.
    EXPECT_EQ(ChangeExt("..", "x"), "...x");
}

// Counters and folder contents in memory; records what it was asked.
class FakeSequence : public SequenceSource {
public:
    std::optional<std::string> FindExisting(const std::string& folder, const std::string& pattern) override {
        // Each search is recorded as folder|pattern so tests can check what was asked.
        searches.push_back(folder + "|" + pattern);
        return existing;
    }
    std::optional<long long> NextValue(const std::string& name, long long initial) override {
        if (broken) return std::nullopt;
        // try_emplace stores `initial` only for a new name. The post-increment returns the current
        // value and leaves the stored value one ahead, so initial 5 yields 5, then 6, and the map
        // then holds 7.
        auto it = counters.try_emplace(name, initial).first;
        return it->second++;
    }
    std::optional<std::string> existing;
    bool broken = false;
    std::map<std::string, long long> counters;
    std::vector<std::string> searches;
};

TEST(FileNames, ExpandNameTemplates) {
    struct Case { const char* in; int year; const char* out; };
    // "a.b" keeps ".b" as part of the name and still gets ".DBF", while "name." drops its empty
    // extension.
    const Case cases[] = {{"org", 2005, "ORG.DBF"},           {"BK|M_|Y", 2005, "BK03_05.DBF"},
                          {" bk|m_|y.txt ", 2005, "BK03_05.TXT"}, {"BK|M_|Y", 1999, "BK03_99.DBF"},
                          {"a.b", 2005, "A.B.DBF"},             {"name.", 2005, "NAME.DBF"},
                          {"товар", 2005, "ТОВАР.DBF"}};
    for (const Case& c : cases) EXPECT_EQ(ExpandName(c.in, c.year, 3), c.out) << c.in;
}

TEST(FileNames, ExpandNameSequence) {
    FakeSequence seq;
    // Width 4 pads the value 5 to "0005".
    EXPECT_EQ(ExpandName("FORM\\doc|SNakl;5;4.dbf", 2005, 3, &seq), "FORM\\DOC0005.DBF");
    EXPECT_EQ(ExpandName("FORM\\doc|SNakl;5;4.dbf", 2005, 3, &seq), "FORM\\DOC0006.DBF");
    ASSERT_EQ(seq.searches.size(), 2u);
    EXPECT_EQ(seq.searches[0], "FORM\\|DOC*.DBF");
    EXPECT_EQ(seq.counters.at("NAKL"), 7);

    // No extension: the added ".DBF" ends the counter part; a value wider than the width stays whole.
    seq.counters["N"] = 12345;
    // The counter width is 3, but the value 12345 is written in full rather than cut.
    EXPECT_EQ(ExpandName("d|sn;1;3", 2005, 3, &seq), "D12345.DBF");

    // A matching file wins and the counter is not advanced.
    seq.existing = "DOC0003.DBF";
    EXPECT_EQ(ExpandName("FORM\\doc|SNakl;5;4.dbf", 2005, 3, &seq), "FORM\\DOC0003.DBF");
    EXPECT_EQ(seq.counters.at("NAKL"), 7);
}

TEST(FileNames, ExpandNameRefusesWhatItCannotExpand) {
    FakeSequence seq;
    // Without a SequenceSource pointer, a counter template cannot be expanded, so the result is
    // nullopt.
    EXPECT_EQ(ExpandName("doc|SNakl;1;4.dbf", 2005, 3), std::nullopt);          // no counter source
    EXPECT_EQ(ExpandName("doc|SNakl;abc;4.dbf", 2005, 3, &seq), std::nullopt);  // bad initial value
    EXPECT_EQ(ExpandName("doc|S;1;4.dbf", 2005, 3, &seq), std::nullopt);        // no counter name
    seq.broken = true;
    EXPECT_EQ(ExpandName("doc|SNakl;1;4.dbf", 2005, 3, &seq), std::nullopt);    // counter failed
}

} // namespace
} // namespace srw
