#pragma once
// The two forms shipped with the demo company, written into its descriptors
// folder: a payment order with the amount in words and a register of an
// account's transactions of a month with totals. The texts are those of
// PLAT.REP and REESTR.REP beside this header (UTF-8 here, Windows-1251 on
// disk); the demo test checks that the two stay the same.

#include <string_view>

namespace srw::demo {

struct DemoForm {
    std::string_view file;
    std::string_view text;
};

inline constexpr DemoForm kDemoForms[] = {
    {"PLAT.REP", R"REP(/ Платіжне доручення демонстраційного підприємства.
/ Реквізити платника беруться з налаштувань, одержувача і суму питає форма.
$FONTNAME Arial
0	0	0	?Номер доручення,1	NOM
0	0	0	?Одержувач,ТОВ "Постачальник"	ONAME
0	0	0	?Код ЄДРПОУ одержувача,32855961	OKOD
0	0	0	?Банк одержувача,АТ "Ощадбанк"	OBANK
0	0	0	?Рахунок одержувача,UA213004650000026003300118702	ORAH
0	0	0	=?Сума%%1000	SUMA
0	0	0	?Призначення платежу,Оплата за товар	PRYZN
%PREC(0)
0	0	0	=@D	DD
0	0	0	=@M	MM
%PREC(2)
$FONTSIZE 12
$FONTSTYLE B
20	15	170	ПЛАТІЖНЕ ДОРУЧЕННЯ N+@NOM		-
$FONTSTYLE
$FONTSIZE 10
20	22	170	від+@DATE#(@DD,@MM,@YEAR)		-
20	30	40	Платник:
60	30	130	%НАИМЕНОВАНИЕ
20	35	40	Код ЄДРПОУ:
60	35	130	%ОКПО
20	40	40	Банк платника:
60	40	130	%БАНК
20	45	40	МФО:
60	45	130	%МФО
20	50	40	Рахунок:
60	50	130	%РАСЧ_СЧЕТ
20	60	40	Одержувач:
60	60	130	@ONAME
20	65	40	Код ЄДРПОУ:
60	65	130	@OKOD
20	70	40	Банк одержувача:
60	70	130	@OBANK
20	75	40	Рахунок:
60	75	130	@ORAH
20	85	40	Сума:
60	85	40	@SUMA		>
20	90	40	Сума прописом:
60	90	130	@SUMP(@SUMA)
20	100	40	Призначення:
60	100	130	@PRYZN
20	110	170	@LINE
20	115	60	Керівник
80	115	60	%ДИРЕКТОР
20	120	60	Головний бухгалтер
80	120	60	%БУХГАЛТЕР
)REP"},
    {"REESTR.REP", R"REP(/ Реєстр проводок рахунку за місяць з підсумком.
/ Рахунок питає форма; записи подає власник (проводки місяця з рахунком).
/ Підсумки TOTD і TOTC накопичуються в тілі циклу: кожна змінна має одну клітинку.
0	0	0	?Рахунок,311/1	RAH
0	0	0	@MONTHNAME(@M)	MN
0	0	0	@YEAR	YR
$PAGE 230
$PAGENUM
$FONTSIZE 9
20	10	170	%НАИМЕНОВАНИЕ
$FONTSTYLE B
20	16	170	РЕЄСТР ПРОВОДОК ПО РАХУНКУ+@RAH		-
$FONTSTYLE
20	21	170	за+@MN+@YR+р.		-
$TITLE
20	26	170	@LINE
20	30	10	День
35	30	22	Дебет
57	30	25	Кредит
82	30	25	Документ
107	30	40	Сума дебет		>
147	30	40	Сума кредит		>
20	34	170	@LINE
$TITLE
$LOOP
%PREC(0)
20	40	10	=TR_DAY		>
%PREC(2)
35	40	22	TR_DT
57	40	25	TR_KT
82	40	25	TR_DOC
107	40	40	=TR_SUMD		>
147	40	40	=TR_SUMC		>
0	0	0	=@TOTD+TR_SUMD	TOTD
0	0	0	=@TOTC+TR_SUMC	TOTC
$WRLN 5
$END
20	42	170	@LINE
20	45	60	Разом:
107	45	40	@UPDATE(@TOTD)		>
147	45	40	@UPDATE(@TOTC)		>
)REP"},
};

} // namespace srw::demo
