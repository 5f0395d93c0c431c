/*
 * Maps the rights setting to a level, lets a password check switch on administrator mode, and
 * turns the rights questions into Results carrying a message in the session's language.
 */
#include "shell/SessionRights.h"

#include <string>

namespace srw {

// Only 0 and 1 give higher rights; 2, negative or any other number falls to view only.
RightsLevel SessionRights::LevelFromSetting(int cfgRights) {
    switch (cfgRights) {
    case 0: return RightsLevel::Chief;
    case 1: return RightsLevel::Accountant;
    default: return RightsLevel::View;
    }
}

Result SessionRights::EnterAdministrator(const std::function<bool(std::string_view)>& check,
                                         std::string_view password, Lang lang) {
    // A missing checker or an empty password fails without calling the checker, so administrator
    // mode is never entered by default, and admin_ stays as it was on failure.
    if (!check || password.empty() || !check(password))
        return Result::Fail(std::string(Pick(lang, "Пароль адміністратора невірний", "Пароль администратора неверен")));
    admin_ = true;
    return Result::Ok();
}

Result SessionRights::RequireChief(Lang lang) const {
    if (chiefAccountant()) return Result::Ok();
    return Result::Fail(std::string(Pick(lang, "Ця дія доступна лише з правами \"Сальдор\" (головний бухгалтер)",
                                         "Это действие доступно только с правами \"Сальдор\" (главный бухгалтер)")));
}

Result SessionRights::RequireEntry(Lang lang) const {
    if (mayEnterData()) return Result::Ok();
    return Result::Fail(std::string(Pick(lang, "З правами \"Просмотр\" дані змінювати не можна",
                                         "С правами \"Просмотр\" данные изменять нельзя")));
}

} // namespace srw
