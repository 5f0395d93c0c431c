#pragma once
// Account permissions of the workstation for new and edited transactions.
//
// Two settings restrict them, each a list of account codes (AccountCodeList):
//   SNoDebet    "Запрещенные счета": no transaction may debit a listed account;
//   SYesCredit  "Разрешенные счета": when not empty, only listed accounts may
//               be credited.
// Codes are matched as codes (CodeMatches), never as text: a listed 201/1
// forbids only that sub-account, a listed 20 the account 20 with all its
// sub-accounts. A SYesCredit that holds nothing but typing errors permits
// no credit at all rather than every one.

#include <string>

#include "ledger/JournalFiles.h"
#include "ledger/Tranz.h"

namespace srw {

// True when the transaction is permitted. Each reason for a refusal is
// appended to `messages` as one line ending in "\r", in the language of
// `env`: "заборонені проводки в дебет 20/1\r", "не дозволені проводки з
// кредиту 70\r".
bool CheckRight(const tranz& t, const JournalEnv& env, std::string& messages);

} // namespace srw
