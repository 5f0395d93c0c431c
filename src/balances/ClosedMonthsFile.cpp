/*
 * Reads and writes the closed-month word in the header of file A through Tdbf. Read opens the file
 * for reading with no lock and decodes the first two reserved bytes. Apply opens it for writing
 * and takes the header lock, asking through the prompt while it waits. It then merges the changed
 * months inside UpdateReserved and releases the lock. Both paths turn the little-endian word into
 * ClosedMonths, which keeps only bits 1-12.
 */
#include "balances/ClosedMonthsFile.h"

#include <filesystem>

#include "storage/Tdbf.h"

namespace srw {

namespace {

// reserved[0] is the low byte and reserved[1] the high byte; FromBits drops bits 0 and 13-15.
ClosedMonths FromReserved(const std::array<std::uint8_t, 20>& reserved) {
    return ClosedMonths::FromBits(static_cast<std::uint16_t>(reserved[0] | (reserved[1] << 8)));
}

std::string BaseName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

} // namespace

ClosedMonthsState ClosedMonthsFile::Read(ClosedMonths& out) const {
    // Reset first, so that any failure leaves the caller with every month open.
    out = ClosedMonths();
    Tdbf a;
    a.SetFileName(path_);
    // Only NotFound counts as Missing; any other open failure reads as Unreadable.
    if (!a.OpenRead()) return a.Problem() == DbfProblem::NotFound ? ClosedMonthsState::Missing : ClosedMonthsState::Unreadable;
    const auto reserved = a.ReadReserved();
    if (!reserved) return ClosedMonthsState::Unreadable;
    out = FromReserved(*reserved);
    return ClosedMonthsState::Present;
}

Result ClosedMonthsFile::Apply(ClosedMonths shown, ClosedMonths wanted, UserPrompt& prompt, Lang lang,
                               ClosedMonths* result) const {
    Tdbf a;
    a.SetFileName(path_);
    if (!a.OpenWrite()) {
        if (a.Problem() == DbfProblem::NotFound)
            return Result::Fail(std::string(Pick(lang, "Необхідно спочатку розрахувати Головну Книгу!",
                                                 "Необходимо вначале рассчитать Главную Книгу!")));
        return Result::Fail(a.ProblemText(lang));
    }
    // When the lock is not won, Tdbf's own problem text is preferred; an empty text falls back to
    // a plain "file is locked" message.
    if (!a.LockHeaderAsking(BaseName(path_), prompt)) {
        const std::string text = a.ProblemText(lang);
        return Result::Fail(text.empty() ? std::string(Pick(lang, "Файл ", "Файл ")) + BaseName(path_) +
                                               std::string(Pick(lang, " заблоковано", " заблокирован"))
                                         : text);
    }
    ClosedMonths now;
    const bool written = a.UpdateReserved([&](std::array<std::uint8_t, 20>& reserved) {
        now = ClosedMonths::Merge(FromReserved(reserved), shown, wanted);
        // Bits 0 and 13-15 are left as the file has them.
        const std::uint16_t word = static_cast<std::uint16_t>(((reserved[0] | (reserved[1] << 8)) & ~0x1FFE) | now.Bits());
        reserved[0] = static_cast<std::uint8_t>(word & 0xFF);
        reserved[1] = static_cast<std::uint8_t>(word >> 8);
    });
    // The lock is released even when the write failed, and a failure of either step fails the
    // call.
    const bool released = a.UnlockHeader();
    if (!written || !released)
        return Result::Fail(std::string(Pick(lang, "Помилка запису у файл ", "Ошибка записи в файл ")) + BaseName(path_));
    // `result` is filled only on success, with the merged set as written.
    if (result) *result = now;
    return Result::Ok();
}

} // namespace srw
