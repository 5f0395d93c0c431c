#pragma once
// Rights of the session.
//
// The level comes from the setting "права доступа" (`cfgRights`: 0
// "Сальдор", chief accountant; 1 "Бухгалтер", accountant; 2 "Просмотр", view
// only). Administrator mode sits above it for one session and is entered only
// with the administrator password; there is no way in without a credential.
// Commands ask these questions where they run, so a menu item left enabled by
// mistake still cannot do what the rights forbid.

#include <functional>
#include <string_view>

#include "ledger/Options.h"  // RightsLevel
#include "storage/common/Lang.h"
#include "storage/common/Result.h"

namespace srw {

class SessionRights {
public:
    SessionRights() = default;
    explicit SessionRights(RightsLevel level) : level_(level) {}
    // From the setting's number; anything unknown is view only.
    static RightsLevel LevelFromSetting(int cfgRights);

    RightsLevel level() const { return level_; }
    void setLevel(RightsLevel level) { level_ = level; }

    bool administrator() const { return admin_; }
    bool chiefAccountant() const { return admin_ || level_ == RightsLevel::Chief; }
    bool mayEnterData() const { return chiefAccountant() || level_ == RightsLevel::Accountant; }
    // `TASK` written by the operations journal: "1" for an accountant.
    char operationsTask() const { return level_ == RightsLevel::Accountant && !admin_ ? '1' : '0'; }

    // Enter administrator mode when `check` accepts the password.
    Result EnterAdministrator(const std::function<bool(std::string_view)>& check, std::string_view password,
                              Lang lang);
    void LeaveAdministrator() { admin_ = false; }

    // Ok when the session may run a chief accountant's command; otherwise a
    // message saying so.
    Result RequireChief(Lang lang) const;
    Result RequireEntry(Lang lang) const;

private:
    RightsLevel level_ = RightsLevel::View;
    bool admin_ = false;
};

} // namespace srw
