// File names as the data folders spell them.

#include <gtest/gtest.h>

#include <fstream>

#include "StorageTestUtil.h"
#include "storage/PathResolver.h"
#include "storage/Tdbf.h"

namespace srw {
namespace {

using test::TempDir;

// The temporary ofstream writes one byte and closes the file at the end of the statement.
void Touch(const std::string& path) { std::ofstream(path) << "x"; }

// Each existing path component is matched regardless of case, backslashes count as separators, and
// "//" and "." are dropped. Components that do not exist keep the asked spelling with '/'
// separators, so NEW stays upper case.
TEST(PathResolver, FindsExistingFilesWhateverTheCaseAndSeparator) {
    TempDir dir;
    std::filesystem::create_directory(dir / "Form");
    Touch(dir / "srw.ses");
    Touch(dir / "JURDEF.DBF");
    Touch(dir / "Form/docums.txt");
    struct Case {
        std::string asked, found;
    } cases[] = {
        {dir / "SRW.SES", dir / "srw.ses"},
        {dir / "srw.ses", dir / "srw.ses"},
        {dir / "jurdef.dbf", dir / "JURDEF.DBF"},
        {dir.path() + "\\FORM\\DOCUMS.TXT", dir / "Form/docums.txt"},
        {dir.path() + "//form/./Docums.txt", dir / "Form/docums.txt"},
        {dir / "missing.dbf", dir / "missing.dbf"},
        {dir.path() + "\\NEW\\x.dbf", dir / "NEW/x.dbf"},
    };
    for (const auto& c : cases) EXPECT_EQ(PathResolver::Resolve(c.asked), c.found) << c.asked;
}

// Resolve must not reuse an earlier folder listing: b.dbf is found after it appears, and once
// a.dbf is replaced by A.dbf the new spelling is returned.
TEST(PathResolver, SeesFilesThatAppearAfterTheFolderWasListed) {
    TempDir dir;
    Touch(dir / "a.dbf");
    EXPECT_EQ(PathResolver::Resolve(dir / "A.DBF"), dir / "a.dbf");
    Touch(dir / "b.dbf");
    EXPECT_EQ(PathResolver::Resolve(dir / "B.DBF"), dir / "b.dbf");
    std::filesystem::remove(dir / "a.dbf");
    Touch(dir / "A.dbf");
    EXPECT_EQ(PathResolver::Resolve(dir / "a.DBF"), dir / "A.dbf");
}

// Empty names, ".." components, NUL bytes, absolute or drive-letter names, and names that climb
// out through backslashes are all rejected. A folder with a trailing backslash still joins.
TEST(PathResolver, RefusesNamesThatLeaveTheirFolder) {
    TempDir dir;
    EXPECT_FALSE(PathResolver::Resolve(""));
    EXPECT_FALSE(PathResolver::Resolve(dir / "../etc/passwd"));
    EXPECT_FALSE(PathResolver::Resolve(dir.path() + "\\..\\x"));
    // The length argument keeps the NUL inside the string instead of ending it after "a".
    EXPECT_FALSE(PathResolver::Resolve(std::string("a\0b", 3)));
    EXPECT_FALSE(PathResolver::Join(dir.path(), "/etc/passwd"));
    EXPECT_FALSE(PathResolver::Join(dir.path(), "\\x.dbf"));
    EXPECT_FALSE(PathResolver::Join(dir.path(), "C:\\x.dbf"));
    EXPECT_FALSE(PathResolver::Join(dir.path(), "sub\\..\\..\\x.dbf"));
    EXPECT_FALSE(PathResolver::Join(dir.path(), ""));
    EXPECT_EQ(PathResolver::Join(dir.path() + "\\", "FORM\\x.txt"), dir / "FORM/x.txt");
    // IsPlainName accepts only a single file name with no separator of either kind.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b"}) EXPECT_FALSE(PathResolver::IsPlainName(bad)) << bad;
    EXPECT_TRUE(PathResolver::IsPlainName("bk_01_24.dbf"));
}

TEST(PathResolver, TablesAreCreatedInTheGivenSpellingAndReopenedInAnother) {
    TempDir dir;
    Tdbf t;
    t.SetFileName(dir.path() + "\\Users.DBF");
    ASSERT_TRUE(t.AddField("NAME", 'C', 0, 8));
    ASSERT_TRUE(t.CreateFile());
    t.Close();
    EXPECT_TRUE(std::filesystem::exists(dir / "Users.DBF"));

    // Creating again in another case truncates the same file, never a twin.
    Tdbf again;
    again.SetFileName(dir / "USERS.dbf");
    ASSERT_TRUE(again.AddField("NAME", 'C', 0, 8));
    ASSERT_TRUE(again.CreateFile());
    again.Close();
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);

    Tdbf r;
    r.SetFileName(dir / "users.dbf");
    EXPECT_TRUE(r.OpenRead());
    Tdbf bad;
    bad.SetFileName(dir.path() + "/../users.dbf");
    EXPECT_FALSE(bad.OpenRead());
    // "/../" is refused before any file is touched, and Problem reports it as BadName.
    EXPECT_EQ(bad.Problem(), DbfProblem::BadName);
}

} // namespace
} // namespace srw
