#include <gtest/gtest.h>

#include "shell/LogEntry.h"
#include "shell/LogStatistics.h"
#include "shell/WhoIsWorking.h"

namespace srw {
namespace {

TEST(LogEntry, ReadsTheMomentInTheFormatsOfOlderWorkstations) {
    struct Case {
        const char* text;
        bool ok;
        LogTime t;
    };
    const Case cases[] = {
        {"05.03.2024 09:07:03", true, {Date(2024, 3, 5), 9, 7, 3}},
        {"5.3.24 9:07:03", true, {Date(2024, 3, 5), 9, 7, 3}},
        {"05/03/2024 17:45", true, {Date(2024, 3, 5), 17, 45, 0}},
        {"31-12-99", true, {Date(1999, 12, 31), 0, 0, 0}},
        {"30.02.2024 10:00:00", false, {}},
        {"2024.03.05 10:00", false, {}},
        {"05.03.2024 25:00", false, {}},
        {"старт", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        auto t = LogEntry::ParseDateTime(c.text);
        ASSERT_EQ(t.has_value(), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(t->date, c.t.date) << c.text;
        EXPECT_EQ(t->Seconds(), c.t.Seconds()) << c.text;
    }
}

// A morning of three workstations; today is 5 March 2024, now 12:00.
const char* kLog =
    "04.03.2024 17:00:00\tolga\tpc1\t/data\tстарт 2.56h olga\r\n"  // yesterday: not shown
    "05.03.2024 08:00:00\tolga\tpc1\t/data\tстарт 2.56h olga\r\n"
    "05.03.2024 08:30:00\tivan\tpc2\t/data\tстарт 2.56h\r\n"
    "05.03.2024 09:00:00\tolga\tpc1\t/data\tрасчет закончен olga\r\n"
    "05.03.2024 10:00:00\tolga\tpc1\t/data\tстоп - olga\r\n"
    "05.03.2024 10:15:00\tolga\tpc1\t/data\tстарт 2.56h olga\r\n"
    "05.03.2024 11:00:00\tpetro\tpc3\t/old\tстарт 2.56h\r\n"   // switched off without a stop line
    "05.03.2024 11:30:00\tpetro\tpc3\t/old\tстарт 2.56h\r\n"
    "05.03.2024 11:40:00\tpetro\tpc3\t/old\tстоп - \r\n"
    "garbage without fields\r\n";

TEST(WhoIsWorking, TodaysRowsAndWhoIsStillWorking) {
    const auto today = WhoIsWorking::TodayEntries(kLog, Date(2024, 3, 5));
    ASSERT_EQ(today.size(), 8u);

    const auto rows = WhoIsWorking::GridRows(today);
    EXPECT_EQ(rows[0].user, "olga - olga");  // the login name after "старт 2.56h"
    EXPECT_EQ(rows[1].user, "ivan");         // nobody logged in
    EXPECT_EQ(rows[3].user, "olga - olga");  // "стоп - olga"
    EXPECT_EQ(rows[1].computer, "pc2");
    EXPECT_EQ(rows[1].folder, "/data");
    EXPECT_EQ(rows[2].action, "расчет закончен olga");

    // olga's second start and ivan's start have no stop after them; petro
    // stopped (his earlier start counts as ended by the later stop).
    EXPECT_EQ(WhoIsWorking::WorkingNow(today),
              (std::vector<std::string>{"05.03.2024 08:30:00  (pc2.ivan)  путь запуска /data",
                                        "05.03.2024 10:15:00  (pc1.olga)  путь запуска /data"}));
    // A stop on another computer or in another folder stops nothing.
    const auto other = WhoIsWorking::TodayEntries("05.03.2024 08:00:00\tolga\tpc1\t/data\tстарт 2.56h\r\n"
                                                  "05.03.2024 09:00:00\tolga\tpc9\t/data\tстоп - \r\n"
                                                  "05.03.2024 09:00:00\tolga\tpc1\t/x\tстоп - \r\n",
                                                  Date(2024, 3, 5));
    EXPECT_EQ(WhoIsWorking::WorkingNow(other).size(), 1u);

    EXPECT_EQ(WhoIsWorking::ColumnCaptions(Lang::Russian)[3], "каталог запуска");
    EXPECT_EQ(WhoIsWorking::ColumnCaptions(Lang::Ukrainian)[2], "комп\"ютер");
}

TEST(LogStatistics, WorkingTimeStartsAndRecalculations) {
    const auto today = WhoIsWorking::TodayEntries(kLog, Date(2024, 3, 5));
    const LogTime now{Date(2024, 3, 5), 12, 0, 0};
    const auto users = LogStatistics::Compute(today, now);
    ASSERT_EQ(users.size(), 3u);
    // olga: 08:00-10:00 and 10:15-now(12:00) = 3 h 45 min, two starts, one recalculation.
    EXPECT_EQ(users[0].name, "pc1.olga");
    EXPECT_EQ(users[0].seconds, 3 * 3600 + 45 * 60);
    EXPECT_EQ(users[0].starts, 2);
    EXPECT_EQ(users[0].recalculations, 1);
    // ivan: a start without a stop counts until now.
    EXPECT_EQ(users[1].name, "pc2.ivan");
    EXPECT_EQ(users[1].seconds, 3 * 3600 + 30 * 60);
    // petro: the run without a stop line ends at his next start, not now.
    EXPECT_EQ(users[2].seconds, 40 * 60);
    EXPECT_EQ(users[2].starts, 2);

    EXPECT_EQ(LogStatistics::Text(users, Date(2024, 3, 5), Lang::Russian),
              "Сегодня, 5 марта 2024 г., работали:\r\n"
              "pc1.olga работал 3:45:00 запусков 2 пересчетов 1\r\n"
              "pc2.ivan работал 3:30:00 запусков 1 пересчетов 0\r\n"
              "pc3.petro работал 0:40:00 запусков 2 пересчетов 0\r\n");
    EXPECT_EQ(LogStatistics::Text({}, Date(2024, 3, 5), Lang::Ukrainian),
              "Сьогодні, 5 березня 2024 р., сумлінно працювали:\r\n");
}

} // namespace
} // namespace srw
