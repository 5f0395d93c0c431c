#pragma once
// The seam through which a window that explains a figure ("расшифровка")
// hands the transactions behind it to the transaction viewer.
//
// The caller collects the list (a TTran reading, or entries it gathered
// itself) and fills a TranView; the viewer window of the entry subsystem
// implements TranViewer. Cores that build explanations (reports, directory
// windows, the operations journal) depend only on this header, so they can
// be tested with a recording fake and used from srwcli, where the list is
// printed instead of shown.

#include <string>
#include <vector>

#include "ledger/AccountCode.h"
#include "ledger/Tranz.h"

namespace srw {

struct TranView {
    std::vector<TranEntry> entries; // the transactions, in the order given
    std::string info;               // header text of the viewer (UTF-8)
    AccountCode account;            // the account the list belongs to; blank when none
    int year = 0;                   // year of the list's journals
    bool showRest = false;          // show the account's opening and closing rests
    bool showOborots = false;       // show the account's turnovers
    bool sortOn = false;            // sort by day first
    bool allowDirectEdit = false;   // offer "редактировать" (direct editing)
    int topPosition = -1;           // screen y under the explained row; -1 when none
};

class TranViewer {
public:
    virtual ~TranViewer() = default;
    // The list view; an empty list (without showRest) only says so.
    virtual void ShowTran(const TranView& view) = 0;
    // Directly in the journal view; only for a list that belongs to an account.
    virtual void ShowTranJur(const TranView& view) = 0;
    // The card of the operation or document that made one transaction.
    virtual void ShowOper(const TranEntry& entry, int year) = 0;
};

} // namespace srw
