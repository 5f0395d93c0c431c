/*
 * Holds the main menu and the tool bar as two constant tables, hands them out as spans, and looks
 * up a menu entry by id. The menu table is flat: each row names its parent. Rows appear in display
 * order, and a submenu row comes before every row that names it as parent, so a builder can create
 * all items in one pass. Nesting reaches three levels, as in Reports, BalanceAudit, BalanceByType.
 * Separator rows carry MenuId::None as their id and have meaning only through their parent and
 * position.
 */
#include "shell/MainMenu.h"

#include <array>

namespace srw {

namespace {

using enum MenuId;
// Short aliases keep each table row on one line. They stand only for the three MenuKind values.
constexpr MenuKind S = MenuKind::Submenu;
constexpr MenuKind C = MenuKind::Command;
constexpr MenuKind Sep = MenuKind::Separator;

// Captions are the program's own texts; keep them exactly as written.
constexpr MenuEntry kMenu[] = {
    {Data, None, S, "дані", "данные", "", false},
    {Operations, Data, C, "операції", "операции", "Ctrl+O", false},
    {Documents, Data, S, "документи", "документы", "Ctrl+D", false},
    {Warehouse, Data, S, "склади", "склад", "", false},
    {Sales, Data, C, "продаж", "продажи", "", false},
    {Import, Data, C, "імпорт", "импорт", "", false},
    {Archive, Data, S, "архіви", "архив", "", false},
    {ArchiveCreate, Archive, C, "створити архів", "создать архив данных", "", false},
    {ArchiveOpen, Archive, C, "відкрити архів", "работа с архивом", "", false},
    {ArchiveRestore, Archive, C, "поновити все з архіву", "восстановить все", "", false},
    {None, Data, Sep, "", "", "", false},
    {Exit, Data, C, "вихід", "выход", "", false},

    {Reports, None, S, "звіти", "отчеты", "", false},
    {Turnover, Reports, C, "обороти та Головна Книга", "обороты и Главная Книга", "", false},
    {Journals, Reports, S, "журнали-ордери", "журналы и ведомости", "", false},
    {JournalSetup, Journals, C, "настройка та підключення", "настройка и подключение", "", false},
    {BalanceAudit, Reports, S, "швидкий баланс", "баланс и аудит", "", false},
    {BalanceByType, BalanceAudit, S, "баланс по типу рахунка", "баланс по типу счета", "", false},
    {BalanceByAccounts, BalanceByType, C, "по рахунках (зведений)", "по счетам (суммарный)", "", false},
    {BalanceBySubaccounts, BalanceByType, C, "по субрахунках (детальний)", "по субсчетам (детальный)", "", false},
    {BalanceGrouped, BalanceAudit, S, "баланс з групуванням", "баланс с группировкой", "", false},
    {BalanceSections, BalanceGrouped, C, "в цілому по розділах", "в целом по разделам", "", false},
    {BalanceWithAccounts, BalanceGrouped, C, "показати рахунки", "с расшифровкой по счетам", "", false},
    {BalanceWithSubaccounts, BalanceGrouped, C, "показати субрахунки", "с расшифровкой до субсчетов", "", false},
    {FindUndescribed, BalanceAudit, C, "пошук неописаних рахунків", "поиск неописанных счетов", "", false},
    {AuditByType, BalanceAudit, C, "аудит по типу та залишку", "анализ по типу и остатку", "", false},
    {CheckAnalyticTotals, BalanceAudit, C, "перевірка синтетичних залишків", "проверка синтетич.итогов", "", false},
    {SummaryReports, Reports, S, "зведені звіти", "сводные отчеты", "", false},
    {RunTemplate, SummaryReports, C, "друк за шаблоном...", "печать по шаблону...", "", false},
    {ControlAccounts, Reports, C, "рахунки до контролю", "контрольные счета", "", false},
    {Charts, Reports, C, "діаграми", "графика и диаграммы", "", false},
    {ErrorSearch, Reports, C, "шукати помилки у проводках", "поиск ошибок в проводках", "", false},
    {ReportWizard, Reports, C, "кудесник звітів", "волшебник отчетов", "", true},

    {Setup, None, S, "настройка", "настройка", "", false},
    {ChartOfAccounts, Setup, C, "план рахунків", "план счетов", "Alt+S", false},
    {TransactionDirectory, Setup, C, "проводки", "проводки", "Alt+T", false},
    {Directories, Setup, C, "довідники", "справочники", "Alt+W", false},
    {None, Setup, Sep, "", "", "", false},
    {SelectMonth, Setup, C, "вибрати місяць", "выбрать месяц", "F8", false},
    {CloseMonth, Setup, C, "закрити місяць", "закрыть месяц", "", false},
    {Recalculate, Setup, C, "перерахунок", "пересчет остатков", "", false},
    {YearEnd, Setup, C, "закрити рік", "конец года", "", false},
    {None, Setup, Sep, "", "", "", false},
    {ChangePassword, Setup, C, "змінити пароль", "изменить пароль", "", false},
    {Settings, Setup, C, "установки", "установки", "Ctrl+F8", false},
    {CashRegister, Setup, C, "зв\"язок з касою", "связь с кассой", "", false},
    {Special, Setup, S, "спец.функції", "спец. функции", "", false},
    {Users, Special, C, "користувачі Сальдора", "пользователи \"Сальдора\"", "", false},
    {SystemUtilities, Special, C, "системні утиліти (ZOZirirur)", "системные утилиты (RI Diruzo)", "Ctrl+Shift+F8", false},
    {RegistryExport, Special, C, "прописати настройки в реєстрі", "прописать настройки в Windows", "Ctrl+Alt+R", false},
    {RegistryNumber, Special, S, "номер звіту в реєстрі", "номер отчета в реестре", "", false},
    {RegistryNumber1, RegistryNumber, C, "   1", "   1", "", false},
    {RegistryNumber2, RegistryNumber, C, "   2", "   2", "", false},
    {RegistryNumber3, RegistryNumber, C, "   3", "   3", "", false},
    {RegistryNumber4, RegistryNumber, C, "   4", "   4", "", false},
    {RegistryNumber5, RegistryNumber, C, "   5", "   5", "", false},
    {AnalyticTotals, Special, S, "розрахувати аналітичні залишки", "расчет аналитических итогов", "", false},
    {Workstations, Special, C, "робочі місця", "список рабочих мест (DUV)", "", false},
    {DeleteIndexes, Special, C, "видалити індекси", "удалить индексы", "Ctrl+Shift+F10", false},
    {DeleteLog, Special, C, "видалити файл протоколу", "удалить файл протокола", "Ctrl+Alt+X", false},
    {ConvertBases, Special, C, "перекодування баз", "перекодировка баз", "Ctrl+Alt+C", false},
    {ConvertDocumentBase, Special, C, "перекодування документів", "перекодировка базы документов", "Ctrl+Alt+D", false},
    {MergeRests, Special, C, "злиття організацій", "слияние остатков организаций", "", false},
    {DosGoodsImport, Special, C, "імпорт даних з ДОС-товарів", "ввод данных из ДОС-товаров", "", false},
    // Exists in Russian only.
    {RemoveUnusedObjects, Special, C, "удаление ненужных объектов", "удаление ненужных объектов", "", false},
    {WhoIsWorking, Special, C, "хто зараз працює?", "кто сейчас работает?", "Ctrl+Alt+S", false},

    {Windows, None, S, "вікна", "окна", "", false},
    {TileHorizontal, Windows, C, "горизонтально", "горизонтально", "", false},
    {TileVertical, Windows, C, "вертикально", "вертикально", "", false},
    {Cascade, Windows, C, "каскадом", "каскадом", "", false},

    {Help, None, S, "довідки", "справки", "", false},
    {HelpContents, Help, C, "загальний опис", "описание", "", false},
    {SupportSite, Help, C, "сайт підтримки", "сайт поддержки", "", false},
    {Internet, Help, C, "інтернет", "интернет", "", false},
    {None, Help, Sep, "", "", "", false},
    {Calculator, Help, C, "калькулятор", "калькулятор", "Alt+C", false},
    {Editor, Help, C, "редактор", "редактор", "", false},
    {Calendar, Help, C, "календар", "календарь", "", false},
    {TaxNumber, Help, C, "податковий номер", "налог.номер", "Ctrl+Alt+N", true},
    {BullsAndCows, Help, C, "Бики та корови", "Быки и коровы", "Ctrl+Alt+B", false},
    {Notes, Help, C, "пам\"ятка", "памятка", "", false},
    {None, Help, Sep, "", "", "", false},
    {UserInfo, Help, C, "користувач", "пользователь", "", false},
    {Developer, Help, C, "розробник", "разработчик", "", false},
    {About, Help, C, "про програму", "о программе", "", false},
};

// Tool-bar buttons reuse the ids of the menu items they trigger. Every button is a Command with
// parent None, even where the menu row with the same id is a submenu, as for Documents and
// BalanceAudit. Captions here serve as hints and can differ from the menu's: Operations reads
// журнал операцій on the bar but операції in the menu. Print, Copy and RecalculateReports have
// rows only in this table.
constexpr MenuEntry kToolBar[] = {
    {Operations, None, C, "журнал операцій", "журнал операций", "", false},
    {Documents, None, C, "документи", "документы", "", false},
    {Turnover, None, C, "оборотний баланс", "оборотный баланс", "", false},
    {BalanceAudit, None, C, "баланс", "баланс", "", false},
    {JournalSetup, None, C, "журнали-ордери", "журналы и ведомости", "", false},
    {TransactionDirectory, None, C, "довідник проводок", "справочник проводок", "", false},
    {ChartOfAccounts, None, C, "план рахунків", "план счетов", "", false},
    {Directories, None, C, "довідники", "справочники", "", false},
    {None, None, Sep, "", "", "", false},
    {Print, None, C, "друк", "печать", "", false},
    {Copy, None, C, "копіювати до буфера", "скопировать в буфер", "", false},
    {RecalculateReports, None, C, "перерахувати звіти", "пересчитать", "", false},
    {Settings, None, C, "настройка", "настройка", "", false},
};

} // namespace

// The span views the static array itself. Entries and the caption pointers inside them therefore
// stay valid for the whole run, and the caption texts, including the leading spaces of the
// RegistryNumber items, reach callers unchanged.
std::span<const MenuEntry> MainMenuEntries() { return kMenu; }
// The span includes the separator row, whose id is None, so callers that key buttons by id must
// skip it.
std::span<const MenuEntry> ToolBarEntries() { return kToolBar; }

// Searches only the menu table, by a linear scan. Ids that have rows only on the tool bar (Print,
// Copy, RecalculateReports) return nullptr.
const MenuEntry* FindMenuEntry(MenuId id) {
    // None is rejected up front because every separator row carries it. Otherwise the scan would
    // return the first separator instead of a real item.
    if (id == MenuId::None) return nullptr;
    // Each id other than None occurs once in the menu table, so the first match is the only one.
    // Hidden rows such as ReportWizard and TaxNumber are found like any other, which lets their
    // shortcuts be wired.
    for (const MenuEntry& e : kMenu)
        if (e.id == id) return &e;
    // Callers must handle nullptr before reading captions or the shortcut.
    return nullptr;
}

} // namespace srw
