#pragma once
// An owner of a template run whose records are transactions: those of one
// month of the main journal with a given account (or pattern) on either
// side, in journal order. It serves registers and statements of an account
// printed from srwcli or a window that has no records of its own.
//
// The account is read when a loop starts, from the template variable named
// at construction (a question cell such as "?Рахунок,311/1" named RAH), so
// the same template asks for it and loops over it.
//
// Names for the loop body: numbers "TR_DAY", "TR_SUM" (amount), "TR_SUMD" /
// "TR_SUMC" (the amount when the account is on the debit / credit side, else
// 0), "TR_QTY"; texts "TR_DT", "TR_KT" (account codes), "TR_DOC" (document
// number). Other names are not the owner's: numbers give nullopt (0), texts
// come back unchanged.

#include <optional>
#include <string>
#include <vector>

#include "ledger/JournalFiles.h"
#include "ledger/Tranz.h"

namespace srw {

class TRep;

class TRepJournalOwner {
public:
    // The variable srwcli and the demo register keep the account in.
    static constexpr const char* kAccountVariable = "RAH";

    TRepJournalOwner(JournalEnv env, std::string accountVariable);

    // Assigns OnValue and OnText of `rep`; `rep` must outlive neither.
    void Attach(TRep& rep);
    // Transactions read by the last loop start.
    int Count() const { return static_cast<int>(rows_.size()); }
    const std::string& LastError() const { return error_; }

private:
    std::optional<double> Value(std::string_view name, std::string_view arguments);
    std::string Text(std::string_view text);
    void Load();

    JournalEnv env_;
    std::string variable_;
    TRep* rep_ = nullptr;
    AccountCode account_;
    std::vector<tranz> rows_;
    int pos_ = 0;
    std::string error_;
};

} // namespace srw
