#pragma once
// Every field of one transaction as text: the model of the key dialog
// TFTFiltrZ in its three uses.
//
//  - Search: the user ticks fields and types keys; BuildKeys turns the
//    inputs into a key record and Matches tests transactions against the
//    ticked fields (numbers within 0.01, accounts as patterns).
//  - Edit: Load shows a transaction, SaveInto writes the changed inputs
//    back. An input the user did not touch leaves its bytes alone, so that
//    opening and saving a transaction never alters it through a round trip
//    of number or code-page formatting. A changed input that does not read
//    (a day of 45, a mistyped account, an object beyond the 16 bits the
//    journal keeps) refuses the save with a message instead of writing a
//    zero or a truncated value.
//  - View: the same texts, read only ("техническая информация о проводке").
//
// The record itself is ledger/Tranz.h; writing it to the journal is the
// caller's business.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "documents/TranKeyFields.h"
#include "ledger/Tranz.h"
#include "storage/common/Lang.h"
#include "storage/common/NumberFormat.h"
#include "storage/common/Result.h"

namespace srw {

class TranKeyForm {
public:
    enum class Mode { Search, Edit, View };

    struct Problem {
        TranKeyField field;
        int part;  // 0 first input, 1 object input
        std::string message;
    };

    explicit TranKeyForm(int version, NumberFormat format = {}, std::string separator = "/");

    int version() const { return version_; }
    Mode mode() const { return mode_; }
    void SetMode(Mode m) { mode_ = m; }
    // Whether the field exists with the version setting.
    bool Shown(TranKeyField f) const { return TranKeyInfo(f).minVersion <= version_; }

    bool Ticked(TranKeyField f) const { return ticked_[FieldIndex(f)]; }
    void SetTicked(TranKeyField f, bool on) { ticked_[FieldIndex(f)] = on && Shown(f); }
    const std::string& Input(TranKeyField f, int part = 0) const { return texts_[FieldIndex(f)][part]; }
    void SetInput(TranKeyField f, int part, std::string text) { texts_[FieldIndex(f)][part] = std::move(text); }

    // Search. The key record from the inputs, every byte zero first; a ticked
    // field whose input does not read is a problem (nothing is built then).
    std::optional<Problem> BuildKeys(Lang lang);
    const tranz& keys() const { return keys_; }
    // Whether `t` agrees with the keys in every ticked field that exists
    // with the version.
    bool Matches(const tranz& t) const;

    // Edit and view.
    void Load(const TranEntry& entry);
    std::int32_t recNo() const { return recNo_; }
    // The first changed input that does not read, if any.
    std::optional<Problem> CheckEdit(Lang lang) const;
    // Writes the changed inputs into `entry`; fails (entry untouched) with
    // the message of CheckEdit.
    Result SaveInto(TranEntry& entry, Lang lang) const;

    // The text of one field of a record as the dialog shows it.
    std::string FieldText(const tranz& t, TranKeyField f, int part) const;

private:
    // Reads input `text` of field f into `t`. false (with `why`) when it does
    // not read.
    bool Write(TranKeyField f, int part, std::string_view text, tranz& t, Lang lang, std::string& why) const;

    int version_;
    NumberFormat format_;
    std::string separator_;
    Mode mode_ = Mode::Search;
    std::array<bool, kTranKeyFieldCount> ticked_{};
    std::array<std::array<std::string, 2>, kTranKeyFieldCount> texts_{};
    std::array<std::array<std::string, 2>, kTranKeyFieldCount> loaded_{};
    tranz keys_{};
    std::int32_t recNo_ = 0;
};

} // namespace srw
