#pragma once
// tranz: one transaction as the month journals keep it, 88 bytes.
//
// The journals "bk_MM_YY.dbf" and "uk_MM_YY.dbf" declare nothing but
// character fields; the record data after the deletion flag is this byte
// image, binary values raw and little-endian:
//
//   off  field     len  content
//    0   DAY        1   day of the month 1-31, one binary byte
//    1   DT_SH      3   debit account  \ an AccountCode, six bytes
//    4   DT_SUB     3   debit sub-acc. /
//    7   DT_ACOD    1   debit first-level analytic letter, " " for none
//    8   DT_AOBJ    2   its object, uint16
//   10   KT_SH      3   credit account
//   13   KT_SUB     3   credit sub-account
//   16   KT_ACOD    1   credit first-level letter
//   17   KT_AOBJ    2   its object, uint16
//   19   TASK       1   task code of the producer ("0"/"1" operations journal)
//   20   ITEM       1   instance of the task (journal letter, workstation)
//   21   NUM_OP     2   operation number, uint16
//   23   SUM        8   amount, IEEE double
//   31   NN         8   quantity, IEEE double
//   39   N_DOK      6   document number, text padded with spaces
//   ---- end of the layout of version 0 (46-byte records)
//   45   CEX        1   workshop object, byte
//   ---- end of version 1 (47-byte records)
//   46   DT_ACOD2   1   debit second-level letter
//   47   DT_AOBJ2   2   its object, uint16
//   49   KT_ACOD2   1   credit second-level letter
//   50   KT_AOBJ2   2   its object, uint16
//   52   DD1Cod     1   first extra debit analytic: letter
//   53   DD1Obj     4     and uint32 object
//   57   DD2Cod/Obj 1+4 second extra debit analytic
//   62   DC1Cod/Obj 1+4 first extra credit analytic
//   67   DC2Cod/Obj 1+4 second extra credit analytic
//   72   NN2        8   second quantity, double
//   80   SUM2       8   second amount, double
//   ---- end of version 2 (89-byte records)
//
// A file of a shorter layout holds the first record length - 1 bytes; the
// rest of a tranz read from it is zero, and an append writes only that many
// bytes. The field table of each layout is in JournalFiles.cpp; the offsets
// here and there are checked against each other by the tests.
//
// The extra analytic pairs (letter, number) are compared as five bytes; a
// document key is such a pair.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "ledger/AccountCode.h"

namespace srw {

static_assert(std::endian::native == std::endian::little, "journal records are little-endian images");

// A letter and a 32-bit object: an extra analytic, or the key of a document.
struct AnalyticPair {
    std::uint8_t letter = 0;
    std::uint32_t object = 0;
    bool operator==(const AnalyticPair&) const = default;
};

struct tranz {
    static constexpr std::size_t kSize = 88;

    // Offsets of the fields.
    enum Offset : std::size_t {
        kDay = 0, kDtSh = 1, kDtAcod = 7, kDtAobj = 8, kKtSh = 10, kKtAcod = 16, kKtAobj = 17,
        kTask = 19, kItem = 20, kNumOp = 21, kSum = 23, kNn = 31, kNDok = 39, kCex = 45,
        kDtAcod2 = 46, kDtAobj2 = 47, kKtAcod2 = 49, kKtAobj2 = 50,
        kDd1 = 52, kDd2 = 57, kDc1 = 62, kDc2 = 67, kNn2 = 72, kSum2 = 80
    };
    static constexpr std::size_t kDocSize = 6;

    std::array<std::uint8_t, kSize> bytes{};

    // The record data of a journal of any layout: `length` (record length
    // - 1) bytes, the rest zero; bytes past the 88 are ignored.
    static tranz FromData(const std::uint8_t* data, int length) {
        tranz t;
        if (length > 0) std::memcpy(t.bytes.data(), data, std::min<std::size_t>(static_cast<std::size_t>(length), kSize));
        return t;
    }

    const std::uint8_t* data() const { return bytes.data(); }
    std::uint8_t* data() { return bytes.data(); }
    bool operator==(const tranz&) const = default;

    int Day() const { return bytes[kDay]; }
    void SetDay(int day) { bytes[kDay] = static_cast<std::uint8_t>(day); }

    AccountCode Debit() const { return AccountCode::FromBytes(Text(kDtSh, AccountCode::kSize)); }
    AccountCode Credit() const { return AccountCode::FromBytes(Text(kKtSh, AccountCode::kSize)); }
    void SetDebit(const AccountCode& c) { c.WriteTo(reinterpret_cast<char*>(bytes.data() + kDtSh)); }
    void SetCredit(const AccountCode& c) { c.WriteTo(reinterpret_cast<char*>(bytes.data() + kKtSh)); }

    std::uint8_t DebitLetter() const { return bytes[kDtAcod]; }
    std::uint8_t CreditLetter() const { return bytes[kKtAcod]; }
    void SetDebitLetter(std::uint8_t l) { bytes[kDtAcod] = l; }
    void SetCreditLetter(std::uint8_t l) { bytes[kKtAcod] = l; }
    std::uint16_t DebitObject() const { return U16(kDtAobj); }
    std::uint16_t CreditObject() const { return U16(kKtAobj); }
    void SetDebitObject(std::uint16_t v) { PutU16(kDtAobj, v); }
    void SetCreditObject(std::uint16_t v) { PutU16(kKtAobj, v); }

    std::uint8_t DebitLetter2() const { return bytes[kDtAcod2]; }
    std::uint8_t CreditLetter2() const { return bytes[kKtAcod2]; }
    void SetDebitLetter2(std::uint8_t l) { bytes[kDtAcod2] = l; }
    void SetCreditLetter2(std::uint8_t l) { bytes[kKtAcod2] = l; }
    std::uint16_t DebitObject2() const { return U16(kDtAobj2); }
    std::uint16_t CreditObject2() const { return U16(kKtAobj2); }
    void SetDebitObject2(std::uint16_t v) { PutU16(kDtAobj2, v); }
    void SetCreditObject2(std::uint16_t v) { PutU16(kKtAobj2, v); }

    std::uint8_t Task() const { return bytes[kTask]; }
    std::uint8_t Item() const { return bytes[kItem]; }
    void SetTask(std::uint8_t t) { bytes[kTask] = t; }
    void SetItem(std::uint8_t i) { bytes[kItem] = i; }
    std::uint16_t NumOp() const { return U16(kNumOp); }
    void SetNumOp(std::uint16_t n) { PutU16(kNumOp, n); }

    double Sum() const { return F64(kSum); }
    double Quantity() const { return F64(kNn); }
    double Quantity2() const { return F64(kNn2); }
    double Sum2() const { return F64(kSum2); }
    void SetSum(double v) { PutF64(kSum, v); }
    void SetQuantity(double v) { PutF64(kNn, v); }
    void SetQuantity2(double v) { PutF64(kNn2, v); }
    void SetSum2(double v) { PutF64(kSum2, v); }

    // The six bytes of N_DOK, DOS page, as stored.
    std::string_view Doc() const { return Text(kNDok, kDocSize); }
    // Padded with spaces or cut to six bytes.
    void SetDoc(std::string_view dos) {
        for (std::size_t i = 0; i < kDocSize; ++i)
            bytes[kNDok + i] = i < dos.size() ? static_cast<std::uint8_t>(dos[i]) : ' ';
    }

    std::uint8_t Workshop() const { return bytes[kCex]; }
    void SetWorkshop(std::uint8_t v) { bytes[kCex] = v; }

    // Extra analytics: kDd1, kDd2 (debit), kDc1, kDc2 (credit).
    AnalyticPair Extra(Offset at) const { return {bytes[at], U32(at + 1)}; }
    void SetExtra(Offset at, AnalyticPair p) {
        bytes[at] = p.letter;
        std::memcpy(bytes.data() + at + 1, &p.object, 4);
    }

private:
    std::string_view Text(std::size_t at, std::size_t n) const {
        return {reinterpret_cast<const char*>(bytes.data() + at), n};
    }
    std::uint16_t U16(std::size_t at) const {
        std::uint16_t v;
        std::memcpy(&v, bytes.data() + at, 2);
        return v;
    }
    std::uint32_t U32(std::size_t at) const {
        std::uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    }
    double F64(std::size_t at) const {
        double v;
        std::memcpy(&v, bytes.data() + at, 8);
        return v;
    }
    void PutU16(std::size_t at, std::uint16_t v) { std::memcpy(bytes.data() + at, &v, 2); }
    void PutF64(std::size_t at, double v) { std::memcpy(bytes.data() + at, &v, 8); }
};

static_assert(sizeof(tranz) == tranz::kSize);

// One transaction of a TTran list: the record, the month it belongs to
// (1-12), its 1-based record number in the journal (0 for one not yet
// written) and, after ReadWithDel only, whether it is marked deleted.
struct TranEntry {
    tranz rec;
    std::uint8_t month = 0;
    std::int32_t recNo = 0;
    bool deleted = false;
    bool operator==(const TranEntry&) const = default;
};

} // namespace srw
