#pragma once
// Makes the data folder of the demo company: a complete set of books that
// the program opens as it is.
//
// What the folder holds after Create:
//   SRW.SES                 the session: organisation constants, Ukrainian
//                           interface, chief accountant's rights, balance
//                           sections, descriptors folder "FORM\"
//   shetwYY.dbf             the chart of accounts with its opening balances
//   answYY.dbf              the directory registry (DemoDirectories.h)
//   ORG.DBF, SOTR.DBF, ...  the directory tables
//   FORM/*.txt              their description files
//   bk_MM_YY.dbf            the twelve month journals of the year
//   user.dbf                the name of the demo's task code in the
//                           transaction viewer
// and General Ledger file A, emptied by the chart's save as after every
// change of the chart, so that the first report recalculates the year.
//
// Everything is written through the classes that own these files (Options,
// ChartFile, TansFile, TTran) or, for the directory tables, through Tdbf
// with the fields the description files show. The folder must be new or
// empty: the demo never writes over somebody's books.

#include <cstdint>
#include <string>

#include "ledger/Tranz.h"
#include "shell/DemoTransactions.h"
#include "storage/common/Lang.h"
#include "storage/common/Result.h"
#include "storage/common/StatusSink.h"
#include "storage/common/UserPrompt.h"

namespace srw {

struct DemoSettings {
    std::string folder;  // platform path; created when missing
    int year = 2000;
    long transactions = DemoJournal::kDefaultTarget;
    std::uint64_t seed = 20240101;
    Lang lang = Lang::Ukrainian;  // of the messages
};

struct DemoSummary {
    int accounts = 0;
    int directories = 0;
    long objects = 0;
    int descriptions = 0;
    long transactions = 0;
};

class DemoCompany {
public:
    static constexpr const char* kOrganisationName = "ТОВ «Демо-Сальдо»";

    explicit DemoCompany(DemoSettings settings);

    // Writes the whole folder. Fails without writing anything when the
    // folder has files in it; a failure later leaves what was written.
    Result Create(UserPrompt& prompt, StatusSink& status);
    const DemoSummary& Summary() const { return summary_; }

    // The journal record of a posting. Task "D", instance "1"; a month of
    // a very large company has more events than NUM_OP can number, and
    // the next instance takes over after every 65 535 of them.
    static tranz TransactionOf(const DemoPosting& posting);

private:
    Result PrepareFolder() const;
    Result WriteSession() const;
    Result WriteChart(UserPrompt& prompt);
    Result WriteDirectories();
    Result WriteTable(const DemoTable& table) const;
    Result WriteDescriptions();
    Result WriteWorkplaces() const;
    Result WriteJournals(UserPrompt& prompt, StatusSink& status);
    std::string Message(const std::string& uk, const std::string& ru) const;

    DemoSettings settings_;
    DemoSummary summary_;
};

} // namespace srw
