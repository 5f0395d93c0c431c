#pragma once
// What lives for the whole run and every window reads: the working period,
// the rights, the logged-in user, the interface language and the work log.
// The main window owns one and hands it to whoever needs it; nothing reaches
// it through a global.

#include <string>

#include "shell/SessionRights.h"
#include "shell/WorkingPeriod.h"
#include "storage/common/Lang.h"

namespace srw {

class WorkLog;

struct UserInfo {
    std::string nick;  // login name; empty when nobody logged in
    std::string name;
    std::string note;
};

// Action texts of the work log.
inline constexpr const char* kProgramVersion = "2.56h";
std::string StartLogText(const UserInfo& user);  // "старт 2.56h " + nick
std::string StopLogText(const UserInfo& user);   // "стоп - " + nick

struct Session {
    WorkingPeriod period = WorkingPeriod::Today();
    SessionRights rights;
    UserInfo user;
    Lang lang = Lang::Ukrainian;
    bool writeLog = false;     // setting "записывать в протокол"
    WorkLog* log = nullptr;    // may be null: nothing is logged

    // Append to the work log when the settings ask for it.
    void Log(const std::string& action) const;
};

} // namespace srw
