// Rows of the goods (warehouse) page, the system page and the controls below
// the pages of the settings dialog. Two settings here are our own: the
// administrator password (`cfgAdmPB`) and the workstation password (`cfgPB`)
// hold salted hashes, never the passwords.

#include "ledger/SettingsRows.h"

namespace srw::detail {

// Rows are appended in the order of the calls: the goods page first, split into groups by the
// Group calls, then the system page, then the single control below the pages.
void AddGoodsAndSystemSettings(std::vector<SettingDef>& rows) {
    // Rows start on the goods page with an empty group until the first Group call.
    SettingsRows r(rows, SettingsPage::Goods);

    // Every row up to the next Group call belongs to this group.
    r.Group("звіти", "отчеты");
    // Edit defaults are stored as text: "5" is a string, and nothing here checks that it is a
    // number.
    r.Edit("tovSrok", "строк зберігання (днів)", "срок хранения (дней)", "5");
    r.Edit("TovCenDigitsEd", "знаків у ціні", "знаков в цене", "6");
    r.Edit("NDSshet", "рахунок ПДВ", "счет НДС", "68/3");
    r.Edit("tSrokOplPrih", "строк оплати приходу (днів)", "срок оплаты прихода (дней)", "90");
    // Check rows take a bool default, stored as "-" here because it is false.
    r.Check("tA2Srok", false, "строк", "срок");
    r.Check("tA2Post", false, "постачальник", "поставщик");
    r.Check("tA2NDS", false, "ПДВ", "НДС");
    r.Check("tA2Klas", false, "класифікатор", "классификатор");
    // An Edit given no default gets an empty one.
    r.Edit("tA2UserFld", "поле користувача", "поле пользователя");
    r.Check("tRuhKlas", false, "рух за класифікатором", "движение по классификатору");
    r.Check("tRuhDopInfo", false, "додаткова інформація", "дополнительная информация");
    r.Edit("tRuhUserFld", "поле користувача руху", "поле пользователя движения");
    r.Check("tRuhDopNak", false, "додаткові накладні", "дополнительные накладные");
    r.Edit("tRuhUserTov", "товарне поле руху", "товарное поле движения");
    r.Check("tA2fixfirst", false, "фіксувати першу колонку", "фиксировать первую колонку");
    // Captions are stored exactly as written, including the trailing space of the Russian one.
    r.Group("настройки", "настройки ");
    r.Check("tCalcCexSebest", false, "собівартість цеху", "себестоимость цеха");
    r.Check("tovRuhAn", false, "рух за аналітикою", "движение по аналитике");
    r.Check("tRuhCorSh", false, "кореспондуючі рахунки", "корреспондирующие счета");
    // The default is a single underscore.
    r.Edit("tA2OpCode", "код операцій", "код операций", "_");
    r.Check("tovRecalcNextTran", false, "перераховувати наступні проводки", "пересчитывать следующие проводки");
    r.Check("tShowPartOborot", false, "показувати обороти партій", "показывать обороты партий");
    // This check starts on ("+"), as do the others on this page given true.
    r.Check("ChangePrice", true, "змінювати ціну", "менять цену");
    r.Check("tovOnlyPresent", false, "вибирати тільки наявний товар при витраті",
            "выбирать только имеющийся товар при расходе");
    r.Check("tovWithArtikul", true, "з артикулом", "с артикулом");
    r.Check("tovNDSCol", true, "нараховувати ПДВ на вартість товарів", "начислять НДС на стоимость товаров");
    r.Check("KolRashodAll", true, "витрата всієї кількості", "расход всего количества");
    r.Check("UpdateCenPrih", false, "оновлювати ціну приходу", "обновлять цену прихода");
    r.Check("tovReCalcAn", true, "перераховувати залишки при виборі товару", "пересчитывать остатки при выборе товара");
    r.Check("tovExtInfoNak", false, "розширена інформація в накладній", "расширенная информация в накладной");
    r.Check("AutoClearReserv", false, "автоматично знімати резерв", "автоматически снимать резерв");
    r.Check("tovMultObj", false, "дозволити однакові рядки в накладній", "разрешить одинаковые строки в накладной");
    r.Check("tovShowSebest", false, "показувати собівартість", "показывать себестоимость");
    r.Check("CBcheckPererashod", false, "контроль перевитрати", "контроль перерасхода");
    r.Check("tovFactureMonth", false, "помісячна база рахунків", "помесячная база счетов");
    r.Check("tovSepReestr", false, "окремі реєстри", "отдельные реестры");
    r.Check("tovNDokShow", false, "показувати номер документа", "показывать номер документа");
    r.Check("tovRestCexPrihod", false, "залишки цеху при приході", "остатки цеха при приходе");
    r.Check("tovAllReestrMonth", true, "всі реєстри помісячно", "все реестры помесячно");
    r.Check("tovShowTTN", false, "показувати ТТН", "показывать ТТН");
    r.Check("tovOpNumSequenceMode", false, "не дозволяти змінювати номер документа",
            "не позволять менять номер документа");
    r.Check("tovPrihodParty2NDok", false, "партія приходу за номером документа", "партия прихода по номеру документа");
    r.Check("tovUniqNDok", true, "унікальні номери документів", "уникальные номера документов");
    // No default, so the count starts as empty text.
    r.Edit("cfgKomlectKol", "кількість комплектів", "количество комплектов");
    r.Check("tCanEditNDS", false, "дозволити змінювати ПДВ", "разрешить менять НДС");
    r.Check("tCanSellRezerv", true, "дозволити продаж резерву", "разрешить продажу резерва");
    r.Check("tNalNakShow", false, "показувати податкову накладну", "показывать налоговую накладную");
    r.Check("DrMower", false, "знижки", "скидки");
    r.Group("довідники", "справочники");
    r.Edit("SebCexCode", "код довідника цехів", "код справочника цехов", "8");
    r.Edit("EdizCode", "код довідника одиниць", "код справочника единиц", "Z");
    r.Edit("KmplktCode", "код довідника комплектів", "код справочника комплектов", "K");
    // The default is a file name, "tov.tr", stored as plain text.
    r.Edit("TovTree", "файл довідника товарних операцій", "файл справочника товарных операций", "tov.tr");
    r.Check("tSetManager", false, "вказувати менеджера", "указывать менеджера");
    r.Edit("tManagerCode", "код довідника менеджерів", "код справочника менеджеров", "3");
    r.Edit("tManagerName", "менеджер", "менеджер");
    r.Edit("tManagerObj", "об'єкт менеджера", "объект менеджера");
    r.Check("tIdentOp", false, "ідентифікувати оператора", "идентифицировать оператора");
    // tOperatorName and tOperatorObj default to their own key text.
    r.Edit("tOperatorName", "оператор", "оператор", "tOperatorName");
    r.Edit("tOperatorObj", "об'єкт оператора", "объект оператора", "tOperatorObj");
    r.Edit("tOperatorCode", "код довідника операторів", "код справочника операторов", "3");
    r.Edit("tProdKNCode", "код продукції", "код продукции", "R");
    r.Edit("tovMaxPos", "найбільше позицій", "наибольшее число позиций");
    r.Edit("tovItemChange", "зміна позицій", "изменение позиций");
    r.Edit("tOrgPriceFld", "поле ціни організації", "поле цены организации");
    // Every check in this group is on by default except tovAutoSellManager.
    r.Group("швидкий старт", "быстрый старт");
    r.Edit("tAutoSh1", "товарний рахунок", "товарный счет", "281");
    r.Check("tAutoFac1", true, "рахунки-фактури", "счета-фактуры");
    r.Check("tAutoPrih1", true, "прихід", "приход");
    r.Check("tAutoRas1", true, "витрата", "расход");
    r.Check("tAutoRep", true, "звіти", "отчеты");
    r.Check("tAutoRuh", true, "рух", "движение");
    r.Check("tovAutoSellManager", false, "управління продажами", "управление продажами");
    r.Group("торговий зал", "торговый зал");
    r.Check("tShtrixOn", false, "штрих-коди", "штрих-коды");
    // The mask is plain text, and nothing here checks its letters.
    r.Edit("tShtrixMask", "маска штрих-коду", "маска штрих-кода", "2XNNNNNNVVVVX");
    r.Edit("tShtrixFld", "поле штрих-коду", "поле штрих-кода", "NNOM1");
    r.Check("tSdacha", false, "решта", "сдача");
    // A RadioGroup with six choices indexed from 0 in the order listed. The default "0" selects
    // the first one, "відключити"/"отключить".
    r.Choice("FiscPrn", "0", "фіскальний принтер", "фискальный принтер",
             {{"відключити", "отключить"},
              {"у текстовий файл", "в текстовый файл"},
              {"КА Samsung 250, 350 (Датекс Україна)", "КА Samsung 250, 350 (Датекс Украина)"},
              {"фіск.реєстратор DATECS FP 3530", "фиск.регистратор DATECS FP 3530"},
              {"інший (через DLL)", "другой (через DLL)"},
              {"друк накладної на принтері", "печать накладной на принтере"}});
    r.Check("EcrWithNds", false, "з ПДВ", "с НДС");
    r.Edit("ECRExtDLL", "бібліотека драйвера", "библиотека драйвера");
    // The default file name is "ecr.txt".
    r.Edit("fpFileName", "файл продажів", "файл продаж", "ecr.txt");
    r.Edit("fpFileRun", "командний файл", "командный файл");
    r.Check("ECRAutoMode", false, "автоматичний режим", "автоматический режим");
    r.Check("ECRautosave", false, "автозбереження після закінчення введення", "автосохранение по окончании ввода");
    r.Check("ECRNoChange", false, "заборонити зміну", "запретить изменение");
    r.Check("tKasDopInfo", false, "додаткова інформація каси", "дополнительная информация кассы");

    // Page moves to System and clears the group; the next Group call names it.
    r.Page(SettingsPage::System);
    r.Group("Система", "Система");
    r.Check("cfgShortYear", false, "короткий рік", "короткий год");
    // The default "2" is the third choice, "Перегляд"/"Просмотр".
    r.Choice("cfgRights", "2", "права доступу", "права доступа",
             {{"Сальдор", "Сальдор"}, {"Бухгалтер", "Бухгалтер"}, {"Перегляд", "Просмотр"}});
    // The default "0" is the first choice, "Сальдор-1".
    r.Choice("cfgVersion", "0", "версія", "версия",
             {{"Сальдор-1", "Сальдор-1"}, {"поле цеху", "поле цеха"}, {"2 аналіт.", "2 аналит."}});
    // Password rows get no default, so both start empty.
    r.Password("cfgPB", "пароль робочого місця", "пароль рабочего места");
    r.Password("cfgAdmPB", "пароль адміністратора", "пароль администратора");
    r.Check("OldPlan", false, "використовувати старий План рахунків", "использовать старый План счетов");
    r.Check("cfgA", false, "доступ до спец.функцій (VuRezodu)", "доступ к спец.функциям (VuRezodu)");
    r.Check("cfgOC", false, "кодування операцій", "кодировка операций");
    r.Check("EdTran", false, "редагування чужих проводок", "редактирование чужих проводок");
    // One of the system checks that start on, with TrReadBlock.
    r.Check("WLF", true, "записувати в протокол", "записывать в протокол");
    r.Edit("cfgLocalPath", "шлях для локальних анал.підсумків ", "путь для локальных анал.итогов ");
    r.Check("TrReadBlock", true, "читати проводки блоком", "читать проводки блоком");
    r.Check("DosFileName", false, "імена файлів ДОС (8.3)", "имена файлов ДОС (8.3)");
    r.Edit("CalPath", "календар", "календарь");
    r.Check("AskRecalcAn", false, "запит на перерахунок аналіт.залишків", "запрос на пересчет аналит.остатков");
    r.Edit("VidOtmetki", "вид позначки", "вид отметки", "1");
    r.Check("tCheckPeriod", false, "закривати період для товарів", "закрывать период для товаров");
    // The default is a date held as text in day-month-year form with dashes.
    r.Edit("tovPeriod", "закрити період", "закрыть период", "01-01-1900");
    r.Edit("tAutoCloseDay", "день автозакриття", "день автозакрытия");
    r.Check("tNoRecalcPrevMonth", false, "не перераховувати тов.залишки", "не пересчитывать тов.остатки");
    // The group holds the CanEdit checks, all off by default, and one Edit, CanEditWrkPlace.
    r.Group("Дозволено змінювати:", "Разрешено изменять:");
    r.Check("CanEditWhenMonthClose", false, "у закритому місяці", "в закрытом месяце");
    r.Check("CanEditNum", false, "номер", "номер");
    r.Check("CanEditKol", false, "кількість", "количество");
    r.Check("CanEditAnDeb", false, "аналітику дебету", "аналитику дебета");
    r.Check("CanEditAnCred", false, "аналітику кредиту", "аналитику кредита");
    // The caption itself describes the value: task code and copy code pairs, with "*" for all.
    r.Edit("CanEditWrkPlace", "коди задач: (код задачі,код екземпляра; * для всіх)",
           "коды задач: (код задачи,код экземпляра; * для всех)");
    r.Check("CanEditS2", false, "другу суму", "вторую сумму");
    r.Check("CanEditN2", false, "другу кількість", "второе количество");
    r.Check("CanEditA2D", false, "дод. аналітику дебету", "доп. аналитику дебета");
    r.Check("CanEditA2C", false, "дод. аналітику кредиту", "доп. аналитику кредита");
    r.Check("CanEditSum", false, "суму", "сумму");
    // The last group of the system page holds only Edit rows without defaults.
    r.Group("Інше", "Прочее");
    r.Edit("SellManager", "управління продажами", "управление продажами");
    r.Edit("AdmUsersLocation", "шлях для списку користувачів", "путь для списка пользователей");
    r.Edit("tSpisKomplDef", "описувач списання комплектів", "описатель списания комплектов");

    // Page clears the group, so the one control below the pages has an empty group.
    r.Page(SettingsPage::Bottom);
    // Starts off ("-").
    r.Check("SaveOnDisk", false, "запам'ятати установки при завершенні роботи",
            "запомнить установки при завершении работы");
}

} // namespace srw::detail
