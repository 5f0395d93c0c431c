/*
 * Backs the close-months command. MayRun requires the chief right, and Save and Recalc check it
 * first. Load reads the closed set from file A without a lock. Save applies the person's changes
 * under file A's lock, then waits out journal appends for each month that has become closed.
 * Recalc recalculates the current month and the goods accounts named by menu captions. File A's
 * path comes from RestsFileName for letter 'A', and an empty path means there is no ledger to work
 * on.
 */
#include "balances/ClsMnth.h"

#include <algorithm>

#include "ledger/AccountCode.h"
#include "ledger/Options.h"

namespace srw {

ClsMnth::ClsMnth(JournalEnv env, const Options& options, bool adminMode, UserPrompt& prompt)
    : env_(std::move(env)), options_(options), adminMode_(adminMode), prompt_(prompt) {}

Result ClsMnth::MayRun() const {
    if (options_.Allows(Right::Chief, adminMode_)) return Result::Ok();
    return Result::Fail(std::string(Pick(env_.lang, "Ця дія доступна лише з правами \"Сальдор\" (головний бухгалтер)",
                                         "Это действие доступно только с правами \"Сальдор\" (главный бухгалтер)")));
}

// A missing path becomes an empty string, which Load and Save treat as no ledger.
std::string ClsMnth::LedgerFileA() const { return RestsFileName(env_, 'A').value_or(std::string()); }

ClosedMonthsState ClsMnth::Load(ClosedMonths& out) const {
    const std::string path = LedgerFileA();
    if (path.empty()) {
        out = ClosedMonths();
        // Without a path the state is Unreadable, not Missing, so callers can tell it from an
        // absent file.
        return ClosedMonthsState::Unreadable;
    }
    return ClosedMonthsFile(path).Read(out);
}

// Settling runs only after Apply succeeds, so a settle failure returns an error while the months
// stay closed in the file.
Result ClsMnth::Save(ClosedMonths shown, ClosedMonths wanted, ClosedMonths* result) const {
    if (Result r = MayRun(); !r) return r;
    const std::string path = LedgerFileA();
    if (path.empty()) return Result::Fail(NoLedgerText(env_.lang));
    ClosedMonths now;
    if (Result r = ClosedMonthsFile(path).Apply(shown, wanted, prompt_, env_.lang, &now); !r) return r;
    if (result) *result = now;

    std::string unsettled;
    for (int m = 1; m <= 12; ++m) {
        // A month is settled when it is closed now but was open on screen. This includes a month
        // another workstation closed meanwhile.
        if (!now.IsClosed(m) || shown.IsClosed(m)) continue;
        JournalEnv env = env_;
        // The copy carries the prompt, so that waiting for a busy journal can ask the person.
        env.prompt = &prompt_;
        // Months that could not be settled are collected as "3, 7" and reported together.
        if (!SettleMonthJournals(env, env_.year, m)) unsettled += (unsettled.empty() ? "" : ", ") + std::to_string(m);
    }
    if (!unsettled.empty())
        return Result::Fail(
            std::string(Pick(env_.lang,
                             "Місяці закрито, але журнал проводок місяця " + unsettled +
                                 " зайнятий іншим робочим місцем: проводки, що вводяться зараз, можуть ще потрапити до нього",
                             "Месяцы закрыты, но журнал проводок месяца " + unsettled +
                                 " занят другим рабочим местом: вводимые сейчас проводки еще могут попасть в него")));
    return Result::Ok();
}

Result ClsMnth::Recalc(ClsMnthLedger& ledger, const std::vector<std::string>& goodsMenuCaptions) const {
    if (Result r = MayRun(); !r) return r;
    // The setting forbids this workstation to recalculate the ledger at
    // all; the command asks no question, but it does not bypass that.
    if (!options_.CanRecalcLedger())
        return Result::Fail(std::string(Pick(env_.lang, "Конфігурація Вашого АРМу не дозволяє\rперераховувати Головну Книгу!",
                                             "Установки Вашего рабочего места не позволяют\rпересчитывать Главную Книгу!")));
    // The goods accounts are recalculated even when CalcMonth failed; only the returned result
    // reflects `ok`.
    const bool ok = ledger.CalcMonth(env_.month);
    for (const std::string& caption : goodsMenuCaptions) {
        const std::size_t from = caption.find_first_not_of(' ');
        if (from == std::string::npos) continue;
        // This takes the first word after leading blanks, so "  281/1 Goods" gives "281/1". When
        // there is no later blank, find returns npos and substr runs to the end.
        const std::string word = caption.substr(from, caption.find(' ', from) - from);
        AccountCode code;
        // A caption whose first word is not a valid code is skipped without a message.
        if (!TryParseCode(word, env_.separator, code)) continue;
        ledger.RecalcGoods(code, env_.month);
    }
    if (ok) return Result::Ok();
    // CalcMonth has told the person what went wrong.
    return Result::Fail(std::string(Pick(env_.lang, "Розрахунок Головної Книги не закінчено!",
                                         "Пересчет Главной Книги не был завершен!")));
}

// The same text ClosedMonthsFile::Apply gives when file A is not found.
std::string ClsMnth::NoLedgerText(Lang lang) {
    return std::string(
        Pick(lang, "Необхідно спочатку розрахувати Головну Книгу!", "Необходимо вначале рассчитать Главную Книгу!"));
}

std::string ClsMnth::ExplanationText(Lang lang) {
    return std::string(Pick(lang,
                            "Вкажіть місяці, у яких буде заборонено вводити нові та змінювати вже зроблені проводки. "
                            "Це збереже Вас від випадкового вводу у місяць, за який вже здана звітність. ",
                            "Отметьте месяцы, в которых будет запрещен ввод новых и редактирование уже вве- денных "
                            "проводок. Это пред- отвратит Вас от случайного ввода данных в месяц, за ко- торый уже "
                            "сдан баланс. "));
}

std::string ClsMnth::HintText(Lang lang) {
    return std::string(Pick(lang, "Якщо треба, зніміть відмітку, щоб мати змогу внести зміни.",
                            "При необходимости можно убрать отметку, что даст возможность внести исправления."));
}

} // namespace srw
