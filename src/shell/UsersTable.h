#pragma once
// The users table "users.dbf": who may log in, with which password, and in
// which data folder each user works.
//
// Layout. A dBASE III table whose records are scrambled (RecordScrambler);
// its full layout is the description file "users.txt" of the users command,
// and login reads only five character fields, text in the DOS page:
//     nick     login name, compared without regard to case
//     passw    the password, see below
//     sespath  the user's data folder ("" = the folder of the program)
//     name     full name
//     note     note
//
// Passwords. `passw` holds an Argon2id hash ("$argon2id$...", PasswordHash.h,
// up to 127 characters; kPasswordWidth = 128 characters is the width of
// the field in a table this program writes). Tables of older versions kept
// the password itself, hidden only by the record scrambling, in a field too
// narrow for a hash. Such a password is checked once as it is stored, and on
// success the record is rewritten with the hash: in place when the field is
// wide enough, otherwise the whole table is written again with `passw`
// widened to kPasswordWidth into a temporary file beside it, which then
// replaces the table by rename. An empty `passw` means "no password" and
// stays empty.
//
// Locks. The rewrite holds the writer lock of the table (bytes
// [0, 1 000 000 000), the lock of every table writer) for the whole change:
// it re-reads the record under the lock and changes nothing when another
// workstation has converted or edited it meanwhile. After taking the lock it
// checks that the name still leads to the file it locked, since a rival
// that replaced the table by rename leaves the old file locked but dead.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/common/Lang.h"
#include "storage/common/Result.h"

namespace srw {

struct UserRecord {
    std::int64_t recordNumber = 0;
    std::string nick, sespath, name, note;  // UTF-8, trimmed
    std::string storedPassword;             // `passw` as stored (DOS page), trimmed
};

class UsersTable {
public:
    static constexpr int kPasswordWidth = 128;
    static constexpr const char* kFileName = "users.dbf";

    // The users table of `folder` in any letter case; empty when none.
    static std::filesystem::path Find(const std::filesystem::path& folder);

    // The live records, in file order. `empty` tells a table without any
    // record at all.
    static Result Read(const std::filesystem::path& file, std::vector<UserRecord>& users, bool& empty, Lang lang);

    // `passw` holds a hash, not a password of an older version.
    static bool IsHash(std::string_view stored);

    // Replaces the stored password of record `recordNumber` by `hash`,
    // provided the record still holds `expectedStored`; see the layout note.
    static Result StoreHash(const std::filesystem::path& file, std::int64_t recordNumber,
                            std::string_view expectedStored, std::string_view hash, Lang lang);

    // A new empty table with the fields login reads (the users command's own
    // layout may add more); for first set-ups and tests.
    static Result Create(const std::filesystem::path& file, Lang lang);
    // Appends a user (nick, sespath, name, note of `user`) whose password is
    // stored as its hash; an empty password stays empty.
    static Result AddUser(const std::filesystem::path& file, const UserRecord& user, std::string_view password,
                          Lang lang);
};

} // namespace srw
