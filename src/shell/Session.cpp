/*
 * Builds the start and stop texts of the work log and appends session actions only when logging is
 * on and a log is attached.
 */
#include "shell/Session.h"

#include "shell/WorkLog.h"

namespace srw {

std::string StartLogText(const UserInfo& user) { return std::string("старт ") + kProgramVersion + " " + user.nick; }
std::string StopLogText(const UserInfo& user) { return "стоп - " + user.nick; }

void Session::Log(const std::string& action) const {
    if (writeLog && log) log->Append(action);
}

} // namespace srw
