// The description files of the demo directories. Each shows the fields of
// its table (DemoDirectories.cpp) in the grid and in the record editor.

#include <string>
#include <vector>

#include "shell/DemoDirectories.h"

namespace srw {

namespace {

// Lines joined with CR LF, as the descriptors folder keeps them.
std::string Lines(std::initializer_list<const char*> lines) {
    // Every line, the last one included, ends with CR LF, and an empty list gives an empty string.
    // The text is still UTF-8 here; WriteDescriptions converts it when writing.
    std::string out;
    for (const char* l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

} // namespace

// Each file name is the description file that a directory in DemoDirectoryList names. Every field
// in an R, E, EB or B line here, other than REST, is a field of that directory's table, so
// renaming a table field means renaming it here as well.
std::vector<DemoDescription> DemoDescriptions() {
    std::vector<DemoDescription> v;
    // The numbers after each S caption count the R lines from one: here 1 is Найменування and 2 is
    // ЄДРПОУ. Labels sit at x 8 and their edit fields at x 120, two units higher, with 28 units
    // between rows.
    v.push_back({"orgdef.txt", Lines({
        "/ Контрагенти: покупці, постачальники, орендодавець, послуги",
        "W 720,460",
        "Q 1",
        "R Найменування,230,,NAME,C",
        "R ЄДРПОУ,70,-,OKPO,C",
        "R Банк,150,,BANK,C",
        "R IBAN,210,,IBAN,C",
        "R Телефон,100,,TEL,C",
        "S Найменування,1",
        "S Код ЄДРПОУ,2",
        "F,560,250",
        "L,8,10,110,Найменування",
        "EB,120,8,420,NAME,C",
        "L,8,38,110,Код ЄДРПОУ",
        "E,120,36,90,OKPO,C",
        "L,8,66,110,Адреса",
        "E,120,64,420,ADDRESS,C",
        "L,8,94,110,Банк",
        "E,120,92,250,BANK,C",
        "L,380,94,40,МФО",
        "E,420,92,70,MFO,C",
        "L,8,122,110,Рахунок IBAN",
        "E,120,120,250,IBAN,C",
        "L,8,150,110,Телефон",
        "E,120,148,160,TEL,C",
        "%UNIQUE OKPO",
    })});
    // The two words after VIDDIL are exactly the department values DemoEmployees writes,
    // "адміністрація" and "збут". %UNIQUE TABN holds for the demo rows, whose numbers run 001, 002
    // and so on.
    v.push_back({"sotrdef.txt", Lines({
        "/ Співробітники",
        "W 640,420",
        "Q 2",
        "R Таб.№,45,>,TABN,C",
        "R Прізвище та ім'я,230,,NAME,C",
        "R Посада,160,,POSADA,C",
        "R Оклад,80,>,OKLAD,N",
        "S Прізвище,2",
        "S Табельний номер,1",
        "F,520,250",
        "L,8,10,110,Табельний №",
        "E,120,8,60,TABN,C,AUTONUM",
        "L,8,38,110,ПІБ",
        "EB,120,36,380,NAME,C",
        "L,8,66,110,Посада",
        "E,120,64,250,POSADA,C",
        "L,8,94,110,Підрозділ",
        "B,120,92,160,VIDDIL,адміністрація,збут",
        "L,8,122,110,Оклад",
        "E,120,120,100,OKLAD,N",
        "L,8,150,110,ІПН",
        "E,120,148,100,INN,C",
        "L,8,178,110,Дата народження",
        "E,120,176,100,DATAN,D",
        "L,8,206,110,Прийнятий",
        "E,120,204,100,PRIYOM,D",
        "%UNIQUE TABN",
    })});
    // "S Код і артикул,1,4" points at the first and fourth R lines, Код and Артикул. "S
    // Найменування,3" points at the third, NAME.
    v.push_back({"tovdef.txt", Lines({
        "/ Товари складу (рахунок 281)",
        "W 760,480",
        "M 500",
        "Q 3,1",
        "R Код,55,,NNOM1,C",
        "R Група,110,,GRUPA,C",
        "R Найменування,230,,NAME,C",
        "R Артикул,80,,ARTIKUL,C",
        "R Ціна,75,>,CENA,N",
        "R Залишок,70,>,REST,U",
        "S Найменування,3",
        "S Код і артикул,1,4",
        "G Група,2,",
        "F,540,230",
        "L,8,10,110,Код",
        "E,120,8,80,NNOM1,C",
        "L,8,38,110,Група",
        "B,120,36,200,GRUPA,@",
        "L,8,66,110,Найменування",
        "EB,120,64,400,NAME,C",
        "L,8,94,110,Одиниця",
        "E,120,92,60,EDIZ1,N",
        "L,8,122,110,Артикул",
        "E,120,120,120,ARTIKUL,C",
        "L,8,150,110,Ціна продажу",
        "E,120,148,100,CENA,N",
        "L,8,178,110,Ціна закупівлі",
        "E,120,176,100,CENAZ,N",
        "%UNIQUE NNOM1",
    })});
    // "S Найменування,2" points at the second R line, which is NAME.
    v.push_back({"matdef.txt", Lines({
        "/ Матеріали для власних потреб (рахунки 201, 203)",
        "Q 2",
        "R Код,50,,NNOM,C",
        "R Найменування,230,,NAME,C",
        "R Ціна,80,>,CENA,N",
        "S Найменування,2",
        "F,500,150",
        "L,8,10,110,Код",
        "E,120,8,80,NNOM,C",
        "L,8,38,110,Найменування",
        "EB,120,36,360,NAME,C",
        "L,8,66,110,Одиниця",
        "E,120,64,60,EDIZ1,N",
        "L,8,94,110,Ціна",
        "E,120,92,100,CENA,N",
    })});
    v.push_back({"onedef.txt", Lines({
        "/ Одиниці виміру",
        "R Одиниця,120,,NAME,C",
        "F,300,80",
        "L,8,10,80,Одиниця",
        "E,100,8,120,NAME,C",
    })});
    // DATA is a D field, and the table fills it with the eight-digit text that Compact produces.
    v.push_back({"valdef.txt", Lines({
        "/ Курси валют: код, курс, дата встановлення",
        "Q 1,3",
        "R Валюта,60,-,KOD,C",
        "R Курс,90,>,KURS,N",
        "R Дата,90,-,DATA,D",
        "S Валюта,1",
        "F,360,140",
        "L,8,10,90,Валюта",
        "E,100,8,60,KOD,C",
        "L,8,38,90,Курс (грн)",
        "E,100,36,100,KURS,N",
        "L,8,66,90,Дата",
        "E,100,64,100,DATA,D,AUTODATE",
    })});
    return v;
}

} // namespace srw
