#pragma once
// `Login`: who works with the program, decided before the main window
// exists.
//
// No users table "users.dbf" in the current folder: no login, the session's
// user values stay empty. Otherwise the typed name is looked up without
// regard to case among the live records (the first one wins) and the typed
// password must match - a hash through VerifyPassword, an empty stored
// password only the empty one, and the clear password of an older table
// exactly, after which it is replaced by its hash (UsersTable). A table
// without any record lets every name in with an empty password, the way a
// new installation starts.
//
// A user whose record names a folder works there: the folder becomes the
// current folder, and with it the session file, settings and data of that
// user. A folder that does not exist refuses the login rather than let the
// user into the data of the folder the program happened to start in.
//
// Unattended runs ("/R … /Q", srwcli) have no one to type a password. They
// log in only as the user an administrator named in the file
// kUnattendedUserFile: one line with the login name, the file owned by root
// and writable by no one else. Without that file a folder with a users
// table refuses unattended runs with a message saying how to allow them.

#include <filesystem>
#include <string>
#include <string_view>

#include "shell/Session.h"
#include "storage/common/Lang.h"
#include "storage/common/Result.h"

namespace srw {

inline constexpr const char* kUnattendedUserFile = "/etc/srw/unattended-user";

struct LoginOutcome {
    bool ok = false;
    UserInfo user;
    // The user's data folder, resolved; empty: stay in the current folder.
    std::filesystem::path folder;
    std::string message;   // why the login was refused
    std::string warning;   // accepted, but the old password is still stored as it was
    bool passwordConverted = false;
};

class Login {
public:
    // The current folder asks for a login.
    static bool Required(const std::filesystem::path& folder);

    static LoginOutcome Check(const std::filesystem::path& folder, std::string_view nick, std::string_view password,
                              Lang lang);

    // The login of an unattended run; `adminFile` names the user (see above)
    // and must belong to `owner` (root outside tests).
    static LoginOutcome Unattended(const std::filesystem::path& folder, const std::filesystem::path& adminFile,
                                   Lang lang, unsigned owner = 0);

    // Makes the user's folder the current folder; `currentFolder` follows.
    static Result EnterUserFolder(const LoginOutcome& outcome, std::string& currentFolder, Lang lang);

    static std::string RefusedText(Lang lang);
};

} // namespace srw
