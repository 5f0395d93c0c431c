/*
 * Decides whether a data folder needs a login, checks an interactive or unattended login against
 * the users table, and moves the process into the accepted user's data folder. Check and
 * Unattended both end in Accepted, which copies a found record into a LoginOutcome and verifies
 * the record's folder. EnterUserFolder is called afterwards to make that folder current. Check may
 * also rewrite a clear-text password in the table as a hash.
 */
#include "shell/Login.h"

#include <sys/stat.h>

#include <fstream>
#include <vector>

#include "ledger/Options.h"
#include "shell/UsersTable.h"
#include "storage/PathResolver.h"
#include "storage/common/CodePage.h"
#include "storage/common/PasswordHash.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

std::string Text(Lang lang, const char* uk, const char* ru) { return std::string(Pick(lang, uk, ru)); }

LoginOutcome Refused(std::string message) {
    LoginOutcome out;
    out.message = std::move(message);
    return out;
}

// Fills the outcome from the user's record: values, and the folder checked.
LoginOutcome Accepted(const std::filesystem::path& folder, const UserRecord* record, std::string_view nick, Lang lang) {
    LoginOutcome out;
    out.ok = true;
    out.user.nick = std::string(nick);
    // Without a record (no table, or an empty one) the outcome carries only the nick and no
    // folder, so the session stays where it is.
    if (!record) return out;
    out.user.name = record->name;
    out.user.note = record->note;
    if (!record->sespath.empty()) {
        // Folders written on Windows differ from the disk in letter case.
        const std::string plain = Options::ResolveFolder(record->sespath, folder.string());
        // The resolved path is preferred. When resolution finds nothing, the unresolved text is
        // tried as it is.
        const std::filesystem::path target = PathResolver::Resolve(plain).value_or(plain);
        std::error_code ec;
        if (!std::filesystem::is_directory(target, ec))
            return Refused(Text(lang, "Папку даних користувача не знайдено: ", "Папка данных пользователя не найдена: ") +
                           record->sespath);
        // If canonical fails, the existing directory is still used, just not canonicalised.
        out.folder = std::filesystem::canonical(target, ec);
        if (ec) out.folder = target;
    }
    return out;
}

} // namespace

std::string Login::RefusedText(Lang lang) {
    return Text(lang, "Невірне ім'я користувача або пароль", "Неверное имя пользователя или пароль");
}

bool Login::Required(const std::filesystem::path& folder) { return !UsersTable::Find(folder).empty(); }

LoginOutcome Login::Check(const std::filesystem::path& folder, std::string_view nick, std::string_view password,
                          Lang lang) {
    const std::filesystem::path file = UsersTable::Find(folder);
    if (file.empty()) return Accepted(folder, nullptr, "", lang);
    std::vector<UserRecord> users;
    bool empty = false;
    // The table is read before the name is checked, so a damaged table is reported even when no
    // name was typed.
    if (Result r = UsersTable::Read(file, users, empty, lang); !r) return Refused(r.message());
    const std::string typed = TrimBoth(nick);
    if (typed.empty()) return Refused(RefusedText(lang));
    // With an empty table any nonblank name gets in, but only with an empty password.
    if (empty) return password.empty() ? Accepted(folder, nullptr, typed, lang) : Refused(RefusedText(lang));

    // Both sides go through UpperUtf8, so differences in letter case between the typed and the
    // stored name do not matter.
    const std::string key = UpperUtf8(typed);
    const UserRecord* found = nullptr;
    for (const UserRecord& u : users)
        if (UpperUtf8(u.nick) == key) {
            found = &u;
            break;
        }
    if (!found) return Refused(RefusedText(lang));

    const std::string& stored = found->storedPassword;
    bool legacy = false;
    if (stored.empty()) {
        if (!password.empty()) return Refused(RefusedText(lang));
    } else if (UsersTable::IsHash(stored)) {
        if (!VerifyPassword(stored, password)) return Refused(RefusedText(lang));
    } else {
        // A clear password is stored in the DOS code page. It is converted before comparison, and
        // the login is marked for rehashing.
        if (DosToUtf8(stored) != password) return Refused(RefusedText(lang));
        legacy = true;
    }

    LoginOutcome out = Accepted(folder, found, typed, lang);
    // Conversion runs only if the login as a whole succeeded, so a missing user folder leaves the
    // table untouched.
    if (out.ok && legacy) {
        const std::string hash = HashPassword(password);
        Result r = hash.empty() ? Result::Fail(Text(lang, "не вдалося обчислити хеш пароля",
                                                     "не удалось вычислить хеш пароля"))
                                : UsersTable::StoreHash(file, found->recordNumber, stored, hash, lang);
        // A failed hash or a failed write does not refuse the login. It only sets a warning and
        // leaves the clear password in place.
        out.passwordConverted = r.ok();
        if (!r) out.warning = r.message();
    }
    return out;
}

LoginOutcome Login::Unattended(const std::filesystem::path& folder, const std::filesystem::path& adminFile, Lang lang,
                               unsigned owner) {
    const std::filesystem::path file = UsersTable::Find(folder);
    if (file.empty()) return Accepted(folder, nullptr, "", lang);
    const std::string how =
        Text(lang,
             "У папці даних є список користувачів users.dbf: запуск без оператора дозволено лише від імені "
             "користувача, якого адміністратор вказав у файлі ",
             "В папке данных есть список пользователей users.dbf: запуск без оператора разрешен только от имени "
             "пользователя, которого администратор указал в файле ") +
        adminFile.string();
    struct stat st{};
    // A missing or unreadable admin file refuses the run with the explanation of how to allow it.
    if (::stat(adminFile.c_str(), &st) != 0) return Refused(how);
    // The file must be a regular file owned by owner and not writable by group or others, so only
    // its owner decides which user runs unattended.
    if (!S_ISREG(st.st_mode) || st.st_uid != owner || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return Refused(how + Text(lang, " (файл має належати адміністраторові, і лише він може його змінювати)",
                                  " (файл должен принадлежать администратору, и только он может его изменять)"));
    std::ifstream in(adminFile);
    std::string line, nick;
    // The first line that is nonblank after trimming names the user. A trailing CR from Windows
    // line ends is dropped first.
    while (nick.empty() && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        nick = TrimBoth(line);
    }
    if (nick.empty()) return Refused(how);

    std::vector<UserRecord> users;
    bool empty = false;
    if (Result r = UsersTable::Read(file, users, empty, lang); !r) return Refused(r.message());
    // An empty table accepts the named user without a record, and therefore without a user folder.
    if (empty) return Accepted(folder, nullptr, nick, lang);
    for (const UserRecord& u : users)
        if (UpperUtf8(u.nick) == UpperUtf8(nick)) return Accepted(folder, &u, nick, lang);
    return Refused(how + ": " + nick + Text(lang, " - немає в users.dbf", " - нет в users.dbf"));
}

Result Login::EnterUserFolder(const LoginOutcome& outcome, std::string& currentFolder, Lang lang) {
    // With no folder there is nothing to enter, and the current folder stays as it is.
    if (outcome.folder.empty()) return Result::Ok();
    std::error_code ec;
    std::filesystem::current_path(outcome.folder, ec);
    if (ec)
        return Result::Fail(Text(lang, "Не вдалося перейти до папки користувача ",
                                 "Не удалось перейти в папку пользователя ") +
                            outcome.folder.string());
    // currentFolder is updated only after the directory change succeeded, so a failure leaves it
    // naming the folder the process is still in.
    currentFolder = outcome.folder.string();
    return Result::Ok();
}

} // namespace srw
