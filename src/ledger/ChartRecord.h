#pragma once
// One account of the chart: the 83-byte record data of the chart file.
//
// Layout (all fields of type C in the file, offsets into the record data,
// the deletion flag not counted):
//
//    0 Sh      3  account              |  55 BalA    3  balance section, asset
//    3 SubSh   3  sub-account          |  58 BalP    3  balance section, liability
//    6 Name   30  name, DOS page       |  61 Code2   1  second-level directory letter
//   36 Type    1  A P R S F            |  62 Code3   1  goods code 0-255
//   37 Deskr   1  flags                |  63 ValCod  6  currency code, DOS page
//   38 Code    1  first-level letter   |  69 EkvSh   3  equivalent account
//   39 Debet   8  opening debit, double|  72 EkvSub  3  equivalent sub-account
//   47 Credit  8  opening credit       |  75 Reserv  8  further settings
//
// The record is kept as the bytes the file holds, so that a chart read and
// written back is unchanged to the byte, fields this program never touches
// included. Text fields are converted between the DOS page and UTF-8 only in
// the accessors (the edge), never stored converted.
//
// `Deskr` bits: 0 has sub-accounts (kept by the chart, never by the user),
// 1 recalculated with the General Ledger, 2 rests per document number,
// 3 quantities, 4 place of storage, 6 currency account, 7 goods account.
// `Reserv`: 0/1 extra analytic letters, 2 their debit/credit marks, 3 "N"
// when hidden from other workstations, 4 goods settings.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ledger/AccountCode.h"

namespace srw {

class ChartRecord {
public:
    static constexpr std::size_t kSize = 83;

    enum Offset : std::size_t {
        kSh = 0, kSubSh = 3, kName = 6, kType = 36, kDeskr = 37, kCode = 38, kDebet = 39, kCredit = 47,
        kBalA = 55, kBalP = 58, kCode2 = 61, kCode3 = 62, kValCod = 63, kEkvSh = 69, kEkvSub = 72, kReserv = 75
    };
    static constexpr std::size_t kNameSize = 30;

    enum Flag : std::uint8_t {
        kHasSubAccounts = 1u << 0,
        kRecalcWithLedger = 1u << 1,
        kPerDocument = 1u << 2,
        kQuantities = 1u << 3,
        kPlaceOfStorage = 1u << 4,
        kCurrency = 1u << 6,
        kGoods = 1u << 7,
    };
    // Flags that mean something only for an account with analytics.
    static constexpr std::uint8_t kAnalyticFlags = kRecalcWithLedger | kPerDocument | kQuantities | kPlaceOfStorage | kCurrency;

    // A new account: text fields blank, flags, goods code and goods
    // settings zero, opening balances zero.
    ChartRecord();
    // The record data as read from a file: shorter data is padded with
    // spaces (the old chart file), longer data cut.
    static ChartRecord FromBytes(std::string_view bytes);

    std::string_view bytes() const { return {data_.data(), kSize}; }

    AccountCode Code() const { return AccountCode::FromBytes({data_.data(), 6}); }
    void SetCode(const AccountCode& code) { code.WriteTo(data_.data()); }

    // Name in UTF-8; stored in the DOS page, cut to 30 bytes.
    std::string Name() const;
    void SetName(std::string_view utf8);

    char Type() const { return data_[kType]; }
    void SetType(char type) { data_[kType] = type; }
    bool IsOffBalance() const { return Type() == 'F'; }

    std::uint8_t Flags() const { return static_cast<std::uint8_t>(data_[kDeskr]); }
    void SetFlags(std::uint8_t flags) { data_[kDeskr] = static_cast<char>(flags); }
    bool Has(Flag f) const { return (Flags() & f) != 0; }
    void Set(Flag f, bool on) { SetFlags(on ? (Flags() | f) : (Flags() & ~f)); }
    bool IsSummary() const { return Has(kHasSubAccounts); }

    // Directory letters; a byte below "!" means none.
    char Directory() const { return data_[kCode]; }
    void SetDirectory(char letter) { data_[kCode] = letter; }
    bool HasAnalytics() const { return static_cast<unsigned char>(Directory()) >= '!'; }
    char Directory2() const { return data_[kCode2]; }
    void SetDirectory2(char letter) { data_[kCode2] = letter; }

    double Debet() const { return GetDouble(kDebet); }
    double Credit() const { return GetDouble(kCredit); }
    void SetDebet(double v) { PutDouble(kDebet, v); }
    void SetCredit(double v) { PutDouble(kCredit, v); }

    // Balance sections and currency code, UTF-8 (DOS page in the record).
    std::string BalanceAsset() const { return Text(kBalA, 3); }
    std::string BalanceLiability() const { return Text(kBalP, 3); }
    std::string CurrencyCode() const { return Text(kValCod, 6); }
    void SetBalanceAsset(std::string_view utf8) { PutText(kBalA, 3, utf8); }
    void SetBalanceLiability(std::string_view utf8) { PutText(kBalP, 3, utf8); }
    // Upper-cased, as the currency directory keys it.
    void SetCurrencyCode(std::string_view utf8);

    std::uint8_t GoodsCode() const { return static_cast<std::uint8_t>(data_[kCode3]); }
    void SetGoodsCode(std::uint8_t code) { data_[kCode3] = static_cast<char>(code); }
    AccountCode EquivalentAccount() const { return AccountCode::FromBytes({data_.data() + kEkvSh, 6}); }
    void SetEquivalentAccount(const AccountCode& code) { code.WriteTo(data_.data() + kEkvSh); }

    std::uint8_t Reserv(std::size_t i) const { return static_cast<std::uint8_t>(data_[kReserv + i]); }
    void SetReserv(std::size_t i, std::uint8_t v) { data_[kReserv + i] = static_cast<char>(v); }
    // "видимость для всех": false when Reserv byte 3 is "N".
    bool VisibleToAll() const { return data_[kReserv + 3] != 'N'; }
    void SetVisibleToAll(bool on) { data_[kReserv + 3] = on ? ' ' : 'N'; }
    // Goods settings (Reserv byte 4); its write-off method bits are 0, 1, 4.
    std::uint8_t GoodsSettings() const { return Reserv(4); }
    static constexpr std::uint8_t kWriteOffMethodBits = 0x01 | 0x02 | 0x10;

    // Drops what the record may not hold: the analytic flags without a
    // first-level directory; the currency flag, code and equivalent account
    // on an account that is not off-balance. The window calls it before a
    // record is stored, so that a stale check box never reaches the file.
    void Normalize();

    friend bool operator==(const ChartRecord&, const ChartRecord&) = default;

private:
    double GetDouble(std::size_t at) const;
    void PutDouble(std::size_t at, double v);
    std::string Text(std::size_t at, std::size_t n) const;
    void PutText(std::size_t at, std::size_t n, std::string_view utf8);

    std::array<char, kSize> data_;
};

} // namespace srw
