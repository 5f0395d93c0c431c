#include "ledger/ChartRecord.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "storage/common/CodePage.h"
#include "storage/common/TextUtil.h"

namespace srw {

// Bit sets and the goods number start at zero in a new record; read
// records keep whatever bytes their file has (the DOS program left spaces).
ChartRecord::ChartRecord() {
    data_.fill(' ');
    SetFlags(0);
    SetGoodsCode(0);
    SetReserv(2, 0);
    SetReserv(4, 0);
    SetDebet(0.0);
    SetCredit(0.0);
}

ChartRecord ChartRecord::FromBytes(std::string_view bytes) {
    ChartRecord r;
    r.data_.fill(' ');
    std::memcpy(r.data_.data(), bytes.data(), std::min(bytes.size(), kSize));
    return r;
}

// Doubles are stored little-endian, as the files were written on x86.
double ChartRecord::GetDouble(std::size_t at) const {
    static_assert(std::endian::native == std::endian::little, "chart doubles are little-endian");
    double v = 0;
    std::memcpy(&v, data_.data() + at, sizeof v);
    return v;
}

void ChartRecord::PutDouble(std::size_t at, double v) { std::memcpy(data_.data() + at, &v, sizeof v); }

std::string ChartRecord::Text(std::size_t at, std::size_t n) const {
    return DosToUtf8(TrimRight({data_.data() + at, n}));
}

void ChartRecord::PutText(std::size_t at, std::size_t n, std::string_view utf8) {
    PutFixed(data_.data() + at, n, Utf8ToDos(utf8));
}

std::string ChartRecord::Name() const { return Text(kName, kNameSize); }
void ChartRecord::SetName(std::string_view utf8) { PutText(kName, kNameSize, utf8); }

void ChartRecord::SetCurrencyCode(std::string_view utf8) { PutText(kValCod, 6, UpperUtf8(TrimBoth(utf8))); }

void ChartRecord::Normalize() {
    if (!HasAnalytics()) SetFlags(Flags() & ~kAnalyticFlags);
    if (!IsOffBalance()) {
        Set(kCurrency, false);
        std::fill_n(data_.begin() + kValCod, 6, ' ');
        std::fill_n(data_.begin() + kEkvSh, 6, ' ');
    }
}

} // namespace srw
