/*
 * Tests logging in against a users table in a folder. Login::Required and Login::Check match names
 * trimmed and without regard to case and passwords exactly, and new passwords are stored only as
 * salted hashes. A legacy table holding plain passwords is converted record by record as each user
 * logs in, widening the password field when needed, and two processes converting at once must
 * leave one consistent table. Also covered: the user's folder becoming the current one through
 * TakeOverLogin, and Login::Unattended, which takes the user name from a file whose owner and
 * permissions are checked.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "shell/Login.h"
#include "shell/Startup.h"
#include "shell/UsersTable.h"
#include "storage/PathResolver.h"
#include "storage/Tdbf.h"
#include "storage/common/CodePage.h"
#include "storage/common/PasswordHash.h"
#include "storage/common/TextUtil.h"

namespace fs = std::filesystem;

namespace srw {
namespace {

class LoginTest : public ::testing::Test {
protected:
    LoginTest() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("srw_login_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
        // Called for every new folder, so nothing remembered from an earlier test's folder is
        // reused.
        PathResolver::ForgetCache();
    }
    ~LoginTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path Users() const { return dir / "users.dbf"; }
    void AddUser(const std::string& nick, const std::string& password, const std::string& sespath = "") {
        ASSERT_TRUE(UsersTable::AddUser(Users(), UserRecord{0, nick, sespath, "Full " + nick, "note", ""}, password,
                                        Lang::Russian));
    }
    // A table as older versions wrote it: the password itself in a field of
    // `width`, hidden only by the record scrambling. Record 3 is deleted.
    void WriteLegacyTable(int width) {
        // With a password width below UsersTable::kPasswordWidth the hash cannot fit, and the
        // table has to be rewritten wider.
        Tdbf t;
        t.SetFileName(Users().string());
        t.SetScrambled(true);
        ASSERT_TRUE(t.AddField("nick", 'C', 0, 10) && t.AddField("passw", 'C', 0, width) &&
                    t.AddField("sespath", 'C', 0, 30) && t.AddField("name", 'C', 0, 20) &&
                    t.AddField("note", 'C', 0, 20) && t.AddField("extra", 'C', 0, 4) && t.CreateFile());
        const std::pair<const char*, const char*> users[] = {{"olga", "OlgaPw"}, {"Іван", "Секрет1"}, {"gone", "x"}};
        for (auto [nick, password] : users) {
            t.ClearBuffer();
            t.SetField("nick", Utf8ToDos(nick));
            t.SetField("passw", Utf8ToDos(password));
            t.SetField("name", Utf8ToDos(std::string("Name ") + nick));
            t.SetField("extra", "keep");
            ASSERT_TRUE(t.Append());
        }
        // Record numbers start at 1, so this deletes the third user.
        ASSERT_TRUE(t.DeleteRecord(3));
        t.Close();
    }
    fs::path dir;
};

TEST_F(LoginTest, NamesAndPasswords) {
    EXPECT_FALSE(Login::Required(dir));
    EXPECT_TRUE(Login::Check(dir, "", "", Lang::Russian).ok);  // no users table: no login, empty values

    ASSERT_TRUE(UsersTable::Create(Users(), Lang::Russian));
    AddUser("olga", "Pa$$w0rd");
    AddUser("Іван", "пароль");
    AddUser("guest", "");
    AddUser("olga", "second olga");  // the first record of a name wins
    EXPECT_TRUE(Login::Required(dir));

    struct Case {
        const char* nick;
        const char* password;
        bool ok;
    };
    // Names are trimmed and matched without regard to case, Cyrillic included. Passwords must
    // match exactly, an empty password matches only an empty stored one, and an empty name is
    // refused.
    const Case cases[] = {
        {"olga", "Pa$$w0rd", true},  {"OLGA", "Pa$$w0rd", true},   {" olga ", "Pa$$w0rd", true},
        {"olga", "pa$$w0rd", false}, {"olga", "", false},          {"olga", "second olga", false},
        {"іван", "пароль", true},    {"ІВАН", "Пароль", false},    {"guest", "", true},
        {"guest", "x", false},       {"nobody", "", false},        {"", "", false},
    };
    for (const Case& c : cases) {
        LoginOutcome out = Login::Check(dir, c.nick, c.password, Lang::Russian);
        EXPECT_EQ(out.ok, c.ok) << c.nick << " / " << c.password;
        // Unknown names and wrong passwords get the same refusal text.
        if (!c.ok) {
            EXPECT_EQ(out.message, Login::RefusedText(Lang::Russian));
        }
    }
    LoginOutcome out = Login::Check(dir, "OLGA", "Pa$$w0rd", Lang::Russian);
    EXPECT_EQ(out.user.nick, "OLGA");  // as typed
    EXPECT_EQ(out.user.name, "Full olga");
    EXPECT_EQ(out.user.note, "note");
    EXPECT_TRUE(out.folder.empty());
    // passwordConverted stays false because this table held hashes from the start.
    EXPECT_FALSE(out.passwordConverted);

    // Stored as salted hashes only: two users with one password get
    // different texts, and no text is the password.
    AddUser("twin", "Pa$$w0rd");
    std::vector<UserRecord> users;
    bool empty = true;
    ASSERT_TRUE(UsersTable::Read(Users(), users, empty, Lang::Russian));
    // Indexes follow table order: 0 is the first user added, 2 the one with the empty password,
    // and 4 the one just added with the same password as 0.
    EXPECT_TRUE(UsersTable::IsHash(users[0].storedPassword));
    EXPECT_TRUE(VerifyPassword(users[0].storedPassword, "Pa$$w0rd"));
    EXPECT_NE(users[0].storedPassword, users[4].storedPassword);
    // An empty password is stored as an empty field, not hashed.
    EXPECT_EQ(users[2].storedPassword, "");
}

TEST_F(LoginTest, EmptyTableLetsEveryNameInWithAnEmptyPassword) {
    ASSERT_TRUE(UsersTable::Create(Users(), Lang::Ukrainian));
    EXPECT_TRUE(Login::Check(dir, "anyone", "", Lang::Ukrainian).ok);
    EXPECT_FALSE(Login::Check(dir, "anyone", "x", Lang::Ukrainian).ok);
}

// Both ways of converting: the field too narrow for a hash (the table is
// written again through a temporary file) and wide enough (in place).
class LegacyPassword : public LoginTest, public ::testing::WithParamInterface<int> {};

TEST_P(LegacyPassword, IsCheckedOnceAndReplacedByItsHash) {
    WriteLegacyTable(GetParam());
    // Before conversion the plain text is compared exactly, so a password in the wrong case fails
    // even though the name matches.
    EXPECT_FALSE(Login::Check(dir, "іван", "секрет1", Lang::Russian).ok);
    LoginOutcome out = Login::Check(dir, "ІВАН", "Секрет1", Lang::Russian);
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_TRUE(out.passwordConverted) << out.warning;
    EXPECT_EQ(out.user.name, "Name Іван");

    Tdbf t;
    t.SetFileName(Users().string());
    t.SetScrambled(true);
    ASSERT_TRUE(t.OpenRead());
    EXPECT_EQ(t.RecordCount(), 3);
    // A narrower field is widened to kPasswordWidth; a wider one keeps its width.
    EXPECT_EQ(t.Layout().FieldLength(t.FieldIndex("passw")), std::max(GetParam(), UsersTable::kPasswordWidth));
    ASSERT_TRUE(t.ReadNext());  // olga: untouched, still her old password until she logs in
    EXPECT_EQ(TrimBoth(t.GetField("passw")), "OlgaPw");
    // Fields the login code does not use keep their values through the rewrite.
    EXPECT_EQ(t.GetField("extra"), "keep");
    ASSERT_TRUE(t.ReadNext());
    const std::string hash = TrimBoth(t.GetField("passw"));
    EXPECT_TRUE(UsersTable::IsHash(hash));
    EXPECT_TRUE(VerifyPassword(hash, "Секрет1"));
    EXPECT_EQ(DosToUtf8(TrimBoth(t.GetField("name"))), "Name Іван");
    ASSERT_TRUE(t.ReadNext());
    EXPECT_TRUE(t.IsDeleted());  // the deleted record stays deleted, at its number
    EXPECT_EQ(TrimBoth(t.GetField("nick")), "gone");
    t.Close();

    // From now on the hash decides.
    out = Login::Check(dir, "іван", "Секрет1", Lang::Russian);
    EXPECT_TRUE(out.ok);
    // Once the password is hashed, later logins have nothing left to convert.
    EXPECT_FALSE(out.passwordConverted);
    EXPECT_FALSE(Login::Check(dir, "іван", "wrong", Lang::Russian).ok);
    EXPECT_TRUE(Login::Check(dir, "olga", "OlgaPw", Lang::Russian).passwordConverted);
    // The rewrite goes through a temporary file named after the process id, which must be gone
    // afterwards.
    EXPECT_FALSE(fs::exists(Users().string() + ".tmp" + std::to_string(getpid())));
}

INSTANTIATE_TEST_SUITE_P(FieldWidth, LegacyPassword, ::testing::Values(10, 128));

TEST_F(LoginTest, WorkstationsConvertingAtOnceLeaveOneWholeTable) {
    // Width 10 makes both processes widen the table, each by rewriting it.
    WriteLegacyTable(10);
    // Two workstations log in as different users at the same moment; each
    // has to widen the table, and the second must not undo the first.
    std::vector<pid_t> children;
    for (const char* who : {"olga", "Іван"}) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const bool olga = std::string(who) == "olga";
            LoginOutcome out = Login::Check(dir, who, olga ? "OlgaPw" : "Секрет1", Lang::Russian);
            // The child reports through its exit code and uses _exit, so it neither goes on with
            // the test nor removes the fixture folder.
            _exit(out.ok && out.passwordConverted ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::vector<UserRecord> users;
    bool empty = true;
    ASSERT_TRUE(UsersTable::Read(Users(), users, empty, Lang::Russian));
    // The deleted third record is not returned, leaving two users, each holding the hash of their
    // own password.
    ASSERT_EQ(users.size(), 2u);
    EXPECT_TRUE(VerifyPassword(users[0].storedPassword, "OlgaPw"));
    EXPECT_TRUE(VerifyPassword(users[1].storedPassword, "Секрет1"));
    // Only the users table may be left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);  // no temporary left
}

TEST_F(LoginTest, UserFolderBecomesTheCurrentFolder) {
    fs::create_directories(dir / "ivan");
    ASSERT_TRUE(UsersTable::Create(Users(), Lang::Russian));
    AddUser("ivan", "1", "IVAN\\");  // written on Windows: other case, backslash
    AddUser("lost", "1", "nowhere\\");

    // The stored folder is looked up under the table's folder without regard to case, with the
    // trailing backslash accepted, and comes back in canonical form.
    LoginOutcome out = Login::Check(dir, "ivan", "1", Lang::Russian);
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_EQ(out.folder, fs::canonical(dir / "ivan"));

    // TakeOverLogin changes the process's working directory, so the old one is saved here and
    // restored for the tests that follow.
    const fs::path before = fs::current_path();
    std::string current = dir.string();
    Session session;
    ASSERT_TRUE(TakeOverLogin(out, session, current));
    EXPECT_EQ(fs::current_path(), fs::canonical(dir / "ivan"));
    EXPECT_EQ(current, out.folder.string());
    EXPECT_EQ(session.user.nick, "ivan");
    EXPECT_EQ(session.user.name, "Full ivan");
    fs::current_path(before);

    // A folder that is not there would leave the user in someone else's data.
    out = Login::Check(dir, "lost", "1", Lang::Russian);
    EXPECT_FALSE(out.ok);
    EXPECT_NE(out.message.find("nowhere"), std::string::npos);
}

TEST_F(LoginTest, UnattendedRunsOnlyAsTheUserTheAdministratorNamed) {
    fs::create_directories(dir / "ivan");
    const fs::path admin = dir / "unattended-user";
    // The uid the file must belong to is passed in, so the test can pretend someone else owns it
    // by adding one.
    const unsigned me = getuid();
    EXPECT_TRUE(Login::Unattended(dir, admin, Lang::Russian, me).ok);  // no users table: nothing to decide

    ASSERT_TRUE(UsersTable::Create(Users(), Lang::Russian));
    AddUser("ivan", "secret", "ivan");
    // With a users table but no administrator file the run is refused, and the message names the
    // file.
    LoginOutcome out = Login::Unattended(dir, admin, Lang::Russian, me);
    EXPECT_FALSE(out.ok);
    EXPECT_NE(out.message.find(admin.string()), std::string::npos);

    // The file names the user; its case and the trailing newline do not matter, and the nick is
    // kept as written there.
    std::ofstream(admin) << "IVAN\n";
    fs::permissions(admin, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read);
    out = Login::Unattended(dir, admin, Lang::Russian, me);
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_EQ(out.user.nick, "IVAN");
    EXPECT_EQ(out.folder, fs::canonical(dir / "ivan"));

    EXPECT_FALSE(Login::Unattended(dir, admin, Lang::Russian, me + 1).ok);  // not the administrator's file
    fs::permissions(admin, fs::perms::others_write, fs::perm_options::add);
    EXPECT_FALSE(Login::Unattended(dir, admin, Lang::Russian, me).ok);      // anyone could have written it
    fs::permissions(admin, fs::perms::others_write, fs::perm_options::remove);
    std::ofstream(admin) << "stranger\n";
    EXPECT_FALSE(Login::Unattended(dir, admin, Lang::Russian, me).ok);
}

} // namespace
} // namespace srw
