/*
 * Converts between a transaction record and the per-field texts of the key dialog, checking each
 * input by the kind of its field. Write is the one reader behind every mode. BuildKeys writes into
 * a zeroed key record, CheckEdit into a scratch record, and SaveInto into a copy of the entry.
 * Load must run before CheckEdit or SaveInto, because the texts it records are what mark an input
 * as untouched. Matches uses the keys_ left by the last BuildKeys that succeeded, and fields
 * beyond version_ are skipped throughout.
 */
#include "documents/TranKeyForm.h"

#include <cmath>
#include <limits>

#include "documents/DayMonthYear.h"
#include "ledger/GoodsPeriod.h"
#include "storage/common/CodePage.h"
#include "storage/common/NumberText.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

using F = TranKeyField;
using K = TranKeyKind;

// FieldText shows Quantity2 as a date only above this value; a value such as 1500 stays a number.
constexpr double kDateThreshold = 32000;  // a day number above this is a date (1987 on)

std::optional<long long> ReadWhole(std::string_view text, long long lo, long long hi) {
    const std::string t = TrimBoth(text);
    // A limit of 12 characters keeps v far inside long long. A lone sign is refused just below.
    if (t.empty() || t.size() > 12) return std::nullopt;
    std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i == t.size()) return std::nullopt;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        v = v * 10 + (t[i] - '0');
    }
    // The sign is applied after the digits are summed, then the range is checked, so "-5" with lo
    // 0 fails.
    if (t[0] == '-') v = -v;
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

// The first character of UTF-8 text as one byte of the DOS page.
std::optional<std::uint8_t> ReadLetter(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[0]);
    // Finds the byte length of the first UTF-8 sequence from its lead byte. Any lead byte from
    // 0x80 to 0xDF counts as 2.
    const std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    const std::string_view first = text.substr(0, n);
    const std::string dos = Utf8ToDos(first);
    // The text must map to exactly one byte. A '?' result counts as failure unless the input
    // itself was '?'.
    if (dos.size() != 1 || (dos[0] == '?' && first != "?")) return std::nullopt;
    return static_cast<std::uint8_t>(dos[0]);
}

// TASK and ITEM: "$" and a decimal code, or a character.
std::optional<std::uint8_t> ReadCharCode(std::string_view text) {
    const std::string t = TrimBoth(text);
    // The '$' form needs a digit right after the '$'. "$" alone, or "$a", falls through, and '$'
    // is read as the letter.
    if (t.size() >= 2 && t[0] == '$' && t[1] >= '0' && t[1] <= '9') {
        const auto v = ReadWhole(std::string_view(t).substr(1), 0, 255);
        // At most three digits may follow the '$': "$0255" is refused by the size test even though
        // 255 fits.
        if (!v || t.size() > 4) return std::nullopt;
        return static_cast<std::uint8_t>(*v);
    }
    return ReadLetter(t);
}

std::string LetterText(std::uint8_t b) {
    // Zero and space both mean "no letter" and show as empty text.
    if (b == 0 || b == ' ') return {};
    return DosToUtf8(std::string(1, static_cast<char>(b)));
}

std::string NumberShown(double x) { return std::isfinite(x) ? FormatPlain(x, 10) : "???"; }

double Amount(const tranz& t, F f) {
    switch (f) {
    case F::Sum: return t.Sum();
    case F::Quantity: return t.Quantity();
    case F::Sum2: return t.Sum2();
    // Every other field falls to the default, so Date2's value lives in Quantity2, the same value
    // FieldText reads for it.
    default: return t.Quantity2();
    }
}

void SetAmount(tranz& t, F f, double v) {
    switch (f) {
    case F::Sum: t.SetSum(v); break;
    case F::Quantity: t.SetQuantity(v); break;
    case F::Sum2: t.SetSum2(v); break;
    default: t.SetQuantity2(v); break;
    }
}

tranz::Offset ExtraOffset(F f) {
    switch (f) {
    case F::Dd1: return tranz::kDd1;
    case F::Dd2: return tranz::kDd2;
    case F::Dc1: return tranz::kDc1;
    // Only Dd1, Dd2, Dc1 and Dc2 are meant to reach this; any other field also lands on kDc2.
    default: return tranz::kDc2;
    }
}

AnalyticPair PairOf(const tranz& t, F f) {
    switch (f) {
    case F::DebitAn: return {t.DebitLetter(), t.DebitObject()};
    case F::CreditAn: return {t.CreditLetter(), t.CreditObject()};
    case F::DebitAn2: return {t.DebitLetter2(), t.DebitObject2()};
    case F::CreditAn2: return {t.CreditLetter2(), t.CreditObject2()};
    // The four 32-bit pairs are read from the extra area at their offsets.
    default: return t.Extra(ExtraOffset(f));
    }
}

void SetPair(tranz& t, F f, AnalyticPair p) {
    // The 16-bit pairs store only the low 16 bits; Write has already limited their objects to
    // 0xFFFF. The extra pairs keep the full 32-bit object through SetExtra.
    const auto o16 = static_cast<std::uint16_t>(p.object);
    switch (f) {
    case F::DebitAn: t.SetDebitLetter(p.letter), t.SetDebitObject(o16); break;
    case F::CreditAn: t.SetCreditLetter(p.letter), t.SetCreditObject(o16); break;
    case F::DebitAn2: t.SetDebitLetter2(p.letter), t.SetDebitObject2(o16); break;
    case F::CreditAn2: t.SetCreditLetter2(p.letter), t.SetCreditObject2(o16); break;
    default: t.SetExtra(ExtraOffset(f), p); break;
    }
}

// Puts the field's caption in the chosen language in front of the message, e.g. "день: ціле число
// від 1 до 31".
std::string Msg(Lang lang, const TranKeyFieldInfo& info, std::string_view uk, std::string_view ru) {
    return std::string(Pick(lang, info.captionUk, info.captionRu)) + ": " + std::string(Pick(lang, uk, ru));
}

} // namespace

TranKeyForm::TranKeyForm(int version, NumberFormat format, std::string separator)
    : version_(version), format_(format), separator_(std::move(separator)) {}

// For pairs, part chooses the letter (0) or the object (1); every other kind ignores part.
std::string TranKeyForm::FieldText(const tranz& t, F f, int part) const {
    const TranKeyFieldInfo& info = TranKeyInfo(f);
    switch (info.kind) {
    case K::Day: return std::to_string(t.Day());
    case K::Amount: return NumberShown(Amount(t, f));
    case K::Account: return FormatCode(f == F::Debit ? t.Debit() : t.Credit(), separator_);
    case K::Pair16:
    case K::Pair32: {
        const AnalyticPair p = PairOf(t, f);
        return part == 0 ? LetterText(p.letter) : std::to_string(p.object);
    }
    case K::Code: {
        const std::uint8_t c = f == F::Task ? t.Task() : t.Item();
        // Codes 0 to 31 show as "$n", which ReadCharCode reads back to the same byte.
        return c > 31 ? DosToUtf8(std::string(1, static_cast<char>(c))) : "$" + std::to_string(c);
    }
    case K::Whole16: return std::to_string(t.NumOp());
    case K::Byte: return std::to_string(t.Workshop());
    case K::DocNumber: {
        std::string doc(t.Doc());
        while (!doc.empty() && (doc.back() == ' ' || doc.back() == '\0')) doc.pop_back();
        return DosToUtf8(doc);
    }
    case K::DateOrNumber: {
        const double x = t.Quantity2();
        // Mirrors Write, which stores a typed date as its serial. A serial above the threshold
        // that FromSerial makes into a valid Date shows as "dd.mm.yyyy"; anything else shows as a
        // number.
        if (std::isfinite(x) && x > kDateThreshold) {
            const Date d = GoodsPeriod::FromSerial(x);
            if (d.isValid()) return FormatDayMonthYear(d);
        }
        return NumberShown(x);
    }
    }
    return {};
}

bool TranKeyForm::Write(F f, int part, std::string_view text, tranz& t, Lang lang, std::string& why) const {
    const TranKeyFieldInfo& info = TranKeyInfo(f);
    const bool blank = TrimBoth(text).empty();
    auto fail = [&](std::string_view uk, std::string_view ru) {
        why = Msg(lang, info, uk, ru);
        return false;
    };
    switch (info.kind) {
    case K::Day: {
        const auto v = ReadWhole(text, 1, 31);
        if (!v) return fail("ціле число від 1 до 31", "целое число от 1 до 31");
        t.SetDay(static_cast<int>(*v));
        return true;
    }
    case K::Amount:
    // For Date2 a date is tried first, so "01.02.2003" is stored as a serial and never goes
    // through ParseNumber.
    case K::DateOrNumber: {  // a blank reads as 0 (NormalizeNumber)
        if (info.kind == K::DateOrNumber) {
            if (const auto d = ReadDayMonthYear(text)) {
                SetAmount(t, f, GoodsPeriod::ToSerial(*d));
                return true;
            }
        }
        const auto v = ParseNumber(text, format_);
        if (!v) {
            return info.kind == K::DateOrNumber ? fail("не дата і не число", "не дата и не число")
                                                : fail("це не число", "это не число");
        }
        SetAmount(t, f, *v);
        return true;
    }
    case K::Account: {
        AccountCode code;
        if (!TryParseCode(text, separator_, code)) return fail("це не код рахунку", "это не код счета");
        if (f == F::Debit) t.SetDebit(code);
        else t.SetCredit(code);
        return true;
    }
    case K::Pair16:
    case K::Pair32: {
        AnalyticPair p = PairOf(t, f);
        if (part == 0) {
            // A blank letter stores a space, the same blank value that a ticked pair with no
            // letter searches for in BuildKeys.
            if (blank) {
                p.letter = ' ';
            } else if (const auto l = ReadLetter(TrimBoth(text))) {
                p.letter = *l;
            } else {
                return fail("літеру довідника не можна записати", "букву справочника нельзя записать");
            }
        } else {
            const long long hi = info.kind == K::Pair16 ? 0xFFFF : 0xFFFFFFFFLL;
            // A blank object reads as 0.
            const auto v = blank ? std::optional<long long>(0) : ReadWhole(text, 0, hi);
            if (!v)
                return info.kind == K::Pair16 ? fail("номер об'єкта від 0 до 65535", "номер объекта от 0 до 65535")
                                              : fail("номер об'єкта - ціле число від 0", "номер объекта - целое число от 0");
            p.object = static_cast<std::uint32_t>(*v);
        }
        SetPair(t, f, p);
        return true;
    }
    case K::Code: {
        const auto c = ReadCharCode(text);
        if (!c) return fail("символ або $ і код від 0 до 255", "символ или $ и код от 0 до 255");
        if (f == F::Task) t.SetTask(*c);
        else t.SetItem(*c);
        return true;
    }
    case K::Whole16:
    case K::Byte: {
        const long long hi = info.kind == K::Whole16 ? 0xFFFF : 0xFF;
        const auto v = blank ? std::optional<long long>(0) : ReadWhole(text, 0, hi);
        if (!v) return info.kind == K::Whole16 ? fail("ціле число від 0 до 65535", "целое число от 0 до 65535")
                                               : fail("ціле число від 0 до 255", "целое число от 0 до 255");
        if (info.kind == K::Whole16) t.SetNumOp(static_cast<std::uint16_t>(*v));
        else t.SetWorkshop(static_cast<std::uint8_t>(*v));
        return true;
    }
    case K::DocNumber:
        // The document number never fails: the converted text goes through PutFixed with kDocSize.
        t.SetDoc(PutFixed(Utf8ToDos(text), tranz::kDocSize));
        return true;
    }
    return true;
}

std::optional<TranKeyForm::Problem> TranKeyForm::BuildKeys(Lang lang) {
    // Every field starts at zero. Only non-blank inputs, and both parts of a ticked pair, are
    // written into it.
    tranz keys{};
    for (const TranKeyFieldInfo& info : TranKeyFields()) {
        if (!Shown(info.field)) continue;
        const bool ticked = Ticked(info.field);
        const int parts = info.input2 ? 2 : 1;
        for (int part = 0; part < parts; ++part) {
            const std::string& text = texts_[FieldIndex(info.field)][part];
            // A ticked pair with no letter looks for transactions without
            // that analytic, which keep a blank there.
            if (TrimBoth(text).empty() && !(ticked && parts == 2)) continue;
            std::string why;
            // A failure in an unticked field is dropped. A failure in a ticked field ends the
            // build, and keys_ keeps its earlier value.
            if (!Write(info.field, part, text, keys, lang, why) && ticked)
                return Problem{info.field, part, why};
        }
    }
    keys_ = keys;
    return std::nullopt;
}

bool TranKeyForm::Matches(const tranz& t) const {
    for (const TranKeyFieldInfo& info : TranKeyFields()) {
        const F f = info.field;
        if (!Shown(f) || !Ticked(f)) continue;
        bool ok = true;
        switch (info.kind) {
        case K::Day: ok = t.Day() == keys_.Day(); break;
        case K::Amount:
        // Date2 also compares Quantity2 within 0.01, so a date key finds records holding the same
        // serial.
        case K::DateOrNumber: ok = std::fabs(Amount(t, f) - Amount(keys_, f)) < 0.01; break;
        case K::Account:
            ok = f == F::Debit ? CodeMatches(t.Debit(), keys_.Debit()) : CodeMatches(t.Credit(), keys_.Credit());
            break;
        case K::Pair16:
        // Letter and object must both agree. A key with a blank letter and object 0 finds records
        // with that same blank pair.
        case K::Pair32: ok = PairOf(t, f) == PairOf(keys_, f); break;
        case K::Code: ok = f == F::Task ? t.Task() == keys_.Task() : t.Item() == keys_.Item(); break;
        case K::Whole16: ok = t.NumOp() == keys_.NumOp(); break;
        case K::Byte: ok = t.Workshop() == keys_.Workshop(); break;
        // Compares the whole fixed document field, padding included.
        case K::DocNumber: ok = t.Doc() == keys_.Doc(); break;
        }
        if (!ok) return false;
    }
    return true;
}

void TranKeyForm::Load(const TranEntry& entry) {
    for (const TranKeyFieldInfo& info : TranKeyFields()) {
        auto& texts = texts_[FieldIndex(info.field)];
        // Fields beyond the version are left empty, both in texts_ and in loaded_.
        texts = {};
        if (Shown(info.field)) {
            texts[0] = FieldText(entry.rec, info.field, 0);
            if (info.input2) texts[1] = FieldText(entry.rec, info.field, 1);
        }
        // loaded_ is the baseline that CheckEdit and SaveInto compare each input against.
        loaded_[FieldIndex(info.field)] = texts;
    }
    recNo_ = entry.recNo;
}

std::optional<TranKeyForm::Problem> TranKeyForm::CheckEdit(Lang lang) const {
    // Writes land in a throwaway record, because only whether each changed input reads matters
    // here.
    tranz scratch{};
    for (const TranKeyFieldInfo& info : TranKeyFields()) {
        if (!Shown(info.field)) continue;
        for (int part = 0; part < (info.input2 ? 2 : 1); ++part) {
            const std::string& text = texts_[FieldIndex(info.field)][part];
            // An untouched input skips Write, so its bytes are never parsed again.
            if (text == loaded_[FieldIndex(info.field)][part]) continue;
            std::string why;
            if (!Write(info.field, part, text, scratch, lang, why)) return Problem{info.field, part, why};
        }
    }
    return std::nullopt;
}

Result TranKeyForm::SaveInto(TranEntry& entry, Lang lang) const {
    // View mode refuses to save before anything is checked.
    if (mode_ == Mode::View)
        return Result::Fail(std::string(Pick(lang, "проводку відкрито лише для перегляду",
                                             "проводка открыта только для просмотра")));
    if (const auto problem = CheckEdit(lang)) return Result::Fail(problem->message);
    // Works on a copy and assigns it only at the end, so entry changes only after CheckEdit has
    // passed. Write's result is ignored below because CheckEdit has already run the same inputs.
    tranz t = entry.rec;
    for (const TranKeyFieldInfo& info : TranKeyFields()) {
        if (!Shown(info.field)) continue;
        for (int part = 0; part < (info.input2 ? 2 : 1); ++part) {
            const std::string& text = texts_[FieldIndex(info.field)][part];
            if (text == loaded_[FieldIndex(info.field)][part]) continue;
            std::string why;
            Write(info.field, part, text, t, lang, why);
        }
    }
    entry.rec = t;
    return Result::Ok();
}

} // namespace srw
