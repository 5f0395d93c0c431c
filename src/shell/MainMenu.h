#pragma once
// The main menu and the tool bar as data: every item with its Ukrainian and
// Russian caption and its shortcut. The main window builds its menus from
// this table and relabels them from it when the language changes, so the
// two languages can never drift apart item by item.
//
// Menus that are filled from data files (documents, summary reports,
// journals, warehouse accounts, analytic totals) appear here as their parent
// item only.

#include <span>

namespace srw {

enum class MenuId {
    None,
    // "данные"
    Data, Operations, Documents, Warehouse, Sales, Import, Archive, ArchiveCreate, ArchiveOpen, ArchiveRestore,
    Exit,
    // "отчеты"
    Reports, Turnover, Journals, JournalSetup, BalanceAudit, BalanceByType, BalanceByAccounts, BalanceBySubaccounts,
    BalanceGrouped, BalanceSections, BalanceWithAccounts, BalanceWithSubaccounts, FindUndescribed, AuditByType,
    CheckAnalyticTotals, SummaryReports, RunTemplate, ControlAccounts, Charts, ErrorSearch, ReportWizard,
    // "настройка"
    Setup, ChartOfAccounts, TransactionDirectory, Directories, SelectMonth, CloseMonth, Recalculate, YearEnd,
    ChangePassword, Settings, CashRegister, Special, Users, SystemUtilities, RegistryExport, RegistryNumber,
    RegistryNumber1, RegistryNumber2, RegistryNumber3, RegistryNumber4, RegistryNumber5, AnalyticTotals,
    Workstations, DeleteIndexes, DeleteLog, ConvertBases, ConvertDocumentBase, MergeRests, DosGoodsImport,
    RemoveUnusedObjects, WhoIsWorking,
    // "окна"
    Windows, TileHorizontal, TileVertical, Cascade,
    // "справки"
    Help, HelpContents, SupportSite, Internet, Calculator, Editor, Calendar, TaxNumber, BullsAndCows, Notes,
    UserInfo, Developer, About,
    // tool-bar only
    Print, Copy, RecalculateReports,
};

enum class MenuKind { Submenu, Command, Separator };

struct MenuEntry {
    MenuId id;
    MenuId parent;  // MenuId::None for the menu bar
    MenuKind kind;
    const char* uk;
    const char* ru;
    const char* shortcut;  // in QKeySequence's portable text form; empty for none
    bool hidden;           // present (reachable by its shortcut) but not shown
};

// Menu items in menu order, parents before children.
std::span<const MenuEntry> MainMenuEntries();
const MenuEntry* FindMenuEntry(MenuId id);

// Tool-bar buttons in order; caption is the hint. Separators included.
std::span<const MenuEntry> ToolBarEntries();

} // namespace srw
