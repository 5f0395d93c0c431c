/*
 * Checks a transaction against the workstation's account lists: a debit in noDebit refuses it, and
 * so does a credit outside a non-empty yesCredit. Both checks always run, so a transaction that
 * breaks both gets two message lines.
 */
#include "ledger/TranRights.h"

#include "storage/common/Lang.h"

namespace srw {

bool CheckRight(const tranz& t, const JournalEnv& env, std::string& messages) {
    bool permitted = true;
    const AccountCode debit = t.Debit();
    if (env.noDebit.Contains(debit)) {
        messages += Pick(env.lang, "заборонені проводки в дебет ", "запрещены проводки в дебет ");
        messages += FormatCode(debit, env.separator) + "\r";
        permitted = false;
    }
    const AccountCode credit = t.Credit();
    if (!env.yesCredit.empty() && !env.yesCredit.Contains(credit)) {
        messages += Pick(env.lang, "не дозволені проводки з кредиту ", "не разрешены проводки с кредита ");
        messages += FormatCode(credit, env.separator) + "\r";
        permitted = false;
    }
    return permitted;
}

} // namespace srw
