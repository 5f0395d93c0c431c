/*
 * Hands out the next number of a named counter kept in a shared DBF table, creating the table and
 * the key's record when they are missing. Next checks the key and the start value, opens the table
 * through a bounded retry, and looks the key up. It then either appends a new record under the
 * header lock or increments the existing one under its record lock. Every failure returns a
 * SeqResult with ok false and a message in lang_. The Tdbf lives only for one call, so no file
 * state is kept between calls.
 */
#include "templates/SeqCounter.h"

#include <cerrno>
#include <charconv>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "storage/Tdbf.h"
#include "storage/common/CodePage.h"
#include "storage/common/NumberText.h"
#include "storage/common/StatusSink.h"
#include "storage/common/TextUtil.h"

namespace srw {
namespace {

constexpr const char* kKeyField = "SEQN";
constexpr const char* kValueField = "VAL";
// Eight digits hold kMaxValue, 99999999, so every value Next writes fits the field.
constexpr int kValueWidth = 8;
// How long a table that another workstation is creating may look unfinished.
constexpr int kOpenWaitMs = 2000;

// Pads with blanks on the left; a longer text comes back whole, which Next avoids by checking the
// key length and the value range first.
std::string RightAligned(std::string_view text, int width) {
    std::string s(text);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

// A blank field reads as 0, so a record with an empty VAL is advanced to 1; text that is not
// entirely an integer gives nullopt, which Next reports as exhausted or damaged.
std::optional<std::int64_t> ReadValue(std::string_view text) {
    const std::string t = TrimBoth(text);
    if (t.empty()) return 0;
    std::int64_t v = 0;
    const auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    if (res.ec != std::errc() || res.ptr != t.data() + t.size()) return std::nullopt;
    return v;
}

}  // namespace

SeqCounter::SeqCounter(std::string folder, Lang lang, FileIo& io)
    : folder_(std::move(folder)), lang_(lang), io_(io) {}

std::string SeqCounter::Say(std::string_view uk, std::string_view ru) const {
    return std::string(lang_ == Lang::Russian ? ru : uk);
}

bool SeqCounter::Aborted() const { return status_ && status_->AbortRequested(); }

SeqResult SeqCounter::Next(std::string_view keyText, std::string_view startText) {
    SeqResult out;
    std::string key = TrimBoth(keyText);
    if (key.empty()) key = "1";
    // The length is measured on the converted text, the form stored in SEQN, not on the UTF-8
    // bytes.
    const std::string keyDos = Utf8ToDos(key);
    if (keyDos.size() > static_cast<std::size_t>(kKeyWidth)) {
        out.message = Say("Ключ лічильника \"" + key + "\" довший за 4 символи",
                          "Ключ счетчика \"" + key + "\" длиннее 4 символов");
        return out;
    }
    std::int64_t start = 1;
    if (!TrimBoth(startText).empty()) {
        NumberFormat fmt;
        fmt.decimalSeparator = '.';
        // A readable start is truncated toward zero, so 12.9 gives 12; a magnitude above kMaxValue
        // becomes -1, and it is rejected below together with negative numbers. An unreadable text
        // keeps 1.
        if (const auto v = ParseNumber(startText, fmt))
            start = std::fabs(*v) <= static_cast<double>(kMaxValue) ? static_cast<std::int64_t>(std::trunc(*v)) : -1;
    }
    if (start < 0 || start > kMaxValue) {
        out.message = Say("Початкове значення лічильника не вміщується у 8 цифр",
                          "Начальное значение счетчика не помещается в 8 цифр");
        return out;
    }

    // Waits for a lock, politely: bounded, abortable.
    auto wait = [&](int ms, auto&& attempt) {
        const std::int64_t until = io_.NowMs() + ms;
        int pause = 1;
        for (;;) {
            if (attempt()) return true;
            if (Aborted() || io_.NowMs() >= until) return false;
            io_.SleepMs(pause);
            pause = pause < 100 ? pause * 2 : 100;
        }
    };

    std::unique_ptr<Tdbf> table;
    int keyIndex = -1, valueIndex = -1;
    // The workstation that creates the table writes its header just after
    // creating the file; until then the file opens as damaged or without
    // fields. That moment is waited out (briefly) rather than reported.
    const bool opened = wait(std::min(waitMs_, kOpenWaitMs), [&] {
        table = std::make_unique<Tdbf>(io_);
        Tdbf& t = *table;
        t.SetFileName(Path());
        t.SetLockWaitMs(waitMs_);
        if (!t.OpenWrite()) {
            if (t.Problem() != DbfProblem::NotFound) return false;
            t.AddField(kKeyField, 'N', 0, kKeyWidth);
            t.AddField(kValueField, 'N', 0, kValueWidth);
            if (t.CreateFileExclusive() == Tdbf::CreateOutcome::Failed) return false;
        }
        keyIndex = t.FieldIndex(kKeyField);
        valueIndex = t.FieldIndex(kValueField);
        return keyIndex >= 0 && valueIndex >= 0;
    });
    // The message is taken from the last attempt: an open table means the fields were missing, and
    // a known problem other than NotFound gives its own text.
    if (!opened) {
        if (table->IsOpen())
            out.message = Say("Файл лічильників ", "Файл счетчиков ") + Path() +
                          Say(" має чужу структуру", " имеет чужую структуру");
        else if (table->Problem() != DbfProblem::None && table->Problem() != DbfProblem::NotFound)
            out.message = table->ProblemText(lang_);
        else
            out.message = Say("Не вдалося створити ", "Не удалось создать ") + Path();
        return out;
    }
    Tdbf& t = *table;

    // The first live record with the key among records from..count.
    auto find = [&](std::int64_t from) -> std::int64_t {
        const std::int64_t count = t.RecordCount();
        if (from > count || !t.Go(from)) return 0;
        for (std::int64_t n = from; n <= count; ++n) {
            if (!t.ReadNext()) break;
            if (!t.IsDeleted() && TrimBoth(t.GetField(keyIndex)) == keyDos) return n;
        }
        return 0;
    };

    // This first lookup holds no lock; a record found here is checked again under its own lock.
    std::int64_t recNo = find(1);
    if (recNo == 0) {
        if (!wait(waitMs_, [&] { return t.LockHeader(); })) {
            out.message = Aborted() ? Say("Перервано", "Прервано")
                                    : Say("Файл лічильників зайнятий іншим робочим місцем",
                                          "Файл счетчиков занят другим рабочим местом");
            return out;
        }
        // Another workstation may have added the key since the first look.
        recNo = find(1);
        if (recNo == 0) {
            // Starts the new record from an empty buffer rather than from the last record that
            // find read.
            t.ClearBuffer();
            t.SetRaw(keyIndex, RightAligned(keyDos, kKeyWidth));
            t.SetRaw(valueIndex, RightAligned(std::to_string(start), kValueWidth));
            const bool appended = t.Append();
            // The header is unlocked even when Append failed, so the lock is never left held; the
            // table's own problem text is preferred in the message.
            const bool finished = t.UnlockHeader();
            if (!appended || !finished) {
                out.message = t.ProblemText(lang_);
                if (out.message.empty()) out.message = Say("Помилка запису у файл ", "Ошибка записи в файл ") + Path();
                return out;
            }
            // A new counter returns the start value itself: with start 1 the first number is 1,
            // and the next call writes 2.
            out.ok = true;
            out.value = start;
            return out;
        }
        // Another workstation added the key: the header lock is released before waiting for the
        // record lock, as the lock order requires.
        t.UnlockHeader();
    }

    if (!wait(waitMs_, [&] { return t.LockRecord(recNo); })) {
        out.message = Aborted() ? Say("Перервано", "Прервано")
                                : Say("Лічильник \"" + key + "\" зайнятий іншим робочим місцем",
                                      "Счетчик \"" + key + "\" занят другим рабочим местом");
        return out;
    }
    // Under the lock the record is read again: the copy found above may
    // predate another workstation's increment.
    bool ok = t.Go(recNo) && t.ReadNext() && !t.IsDeleted() && TrimBoth(t.GetField(keyIndex)) == keyDos;
    std::optional<std::int64_t> value = ok ? ReadValue(t.GetField(valueIndex)) : std::nullopt;
    // A stored 99999999 cannot be advanced within eight digits and counts as exhausted. The record
    // lock is released before the error returns.
    if (!value || *value >= kMaxValue || *value < 0) {
        t.UnlockRecord(recNo);
        out.message = !ok ? Say("Запис лічильника змінено іншим робочим місцем", "Запись счетчика изменена другим рабочим местом")
                          : Say("Лічильник \"" + key + "\" вичерпано або пошкоджено",
                                "Счетчик \"" + key + "\" исчерпан или поврежден");
        return out;
    }
    const std::int64_t next = *value + 1;
    // Only VAL changes in the buffer that still holds the re-read record, so the write leaves SEQN
    // as it was.
    t.SetRaw(valueIndex, RightAligned(std::to_string(next), kValueWidth));
    ok = t.Go(recNo) && t.WriteCurrent();
    // The lock is released whether or not the write succeeded; a failed write hands out no number,
    // so no value is given twice.
    t.UnlockRecord(recNo);
    if (!ok) {
        out.message = Say("Помилка запису у файл ", "Ошибка записи в файл ") + Path();
        return out;
    }
    out.ok = true;
    out.value = next;
    return out;
}

} // namespace srw
