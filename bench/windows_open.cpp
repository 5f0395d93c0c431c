// How long each window takes to open and show its first rows, with the real
// windows driven offscreen on a large company: 2 000 chart rows (400
// synthetic accounts, each over four sub-accounts), 100 000 transactions a
// month, 1.2 million in the year, the General Ledger current.
//
// One table of windows, kWindows: a window adds itself with one line, a
// name and how it is opened from the main window. Each benchmark opens the
// window, lets the event loop run and paints the window (what the person
// sees first: the grid with its first rows), then closes it outside the
// timing. The first iteration is a warm-up: the figures are warm.
//
// The company is generated once into a temporary folder (with
// SRW_BENCH_DIR=folder into that folder, kept and reused);
// SRW_BENCH_SCALE=k divides the transactions of a month by k.
//
// With --screenshots DIR the same windows are opened on the data folder
// given with --folder (the demo company: `srwcli demo`) and saved as PNG
// files at their opening sizes, in the interface language of --lang uk|ru,
// for the user guide (scripts/help-screenshots.sh runs it under a virtual X
// server).

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QPixmap>
#include <QTableView>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "BenchFiles.h"
#include "balances/MbCalcSetup.h"
#include "ledger/Chart.h"
#include "ledger/ChartFile.h"
#include "ledger/JournalFiles.h"
#include "ledger/Options.h"
#include "ledger/Tranz.h"
#include "reports/print/PrintJob.h"
#include "reports/print/PrintSettings.h"
#include "reports/print/ui/QtFontMetricsSource.h"
#include "reports/print/ui/RunPrintJob.h"
#include "reports/print/ui/TFPRN.h"
#include "reports/ui/TFOborot.h"
#include "reports/ui/TFQBalans.h"
#include "shell/MainMenu.h"
#include "shell/Session.h"
#include "shell/ui/TFSR.h"
#include "storage/Tdbf.h"
#include "storage/ui/Icons.h"
#include "storage/ui/UiText.h"
#include "storage/ui/WindowPlace.h"

namespace {

using srw::ui::TFSR;

constexpr int kYear = 2005;
constexpr int kMonth = 12;
constexpr int kAccounts = 400;

int PerMonth() {
    static const int n = [] {
        const char* s = std::getenv("SRW_BENCH_SCALE");
        return 100000 / (s ? std::max(1, std::atoi(s)) : 1);
    }();
    return n;
}

// ---- The company ------------------------------------------------------------

srw::Chart LargeChart(std::vector<srw::AccountCode>& leaves) {
    std::vector<srw::ChartRecord> rows;
    const char types[] = {'A', 'P', 'S', 'R'};
    for (int a = 0; a < kAccounts; ++a) {
        const std::string sh = std::to_string(100 + a);
        srw::ChartRecord s;
        s.SetCode(srw::AccountCode::FromParts(sh, ""));
        s.SetType(types[a % 4]);
        s.SetName("Рахунок " + sh + " розрахунки з дебіторами");
        s.SetFlags(srw::ChartRecord::kHasSubAccounts);
        rows.push_back(s);
        for (int k = 1; k <= 4; ++k) {
            srw::ChartRecord r = s;
            r.SetFlags(0);
            r.SetCode(srw::AccountCode::FromParts(sh, std::to_string(k)));
            r.SetName("Субрахунок " + sh + "/" + std::to_string(k) + " за договорами");
            rows.push_back(r);
            leaves.push_back(r.Code());
        }
    }
    srw::Chart chart;
    chart.Assign(rows);
    return chart;
}

void WriteMonth(const std::string& folder, const std::vector<srw::AccountCode>& leaves, int month, std::mt19937& rng) {
    std::uniform_int_distribution<std::size_t> pick(0, leaves.size() - 1);
    std::uniform_real_distribution<double> amount(1, 10000);
    srw::JournalEnv env;
    env.tranFolder = folder;
    srw::Tdbf t;
    const std::string name = srw::JournalFileName(env, srw::JournalKind::Accounting, kYear, month);
    t.SetFileName(name);
    srw::AddJournalFields(t, 0);
    t.CreateFile();
    t.LockHeader();
    srw::tranz r;
    for (int i = 0; i < PerMonth(); ++i) {
        std::memset(r.bytes.data(), ' ', srw::tranz::kSize);
        r.SetDay(1 + i % 28);
        r.SetDebit(leaves[pick(rng)]);
        r.SetCredit(leaves[pick(rng)]);
        r.SetSum(std::round(amount(rng) * 100) / 100);
        r.SetQuantity(0);
        t.AppendData(r.data());
    }
    t.UnlockHeader();
    t.Close();
    srw::bench::SettleFileTime(name);
}

struct Company {
    std::string folder;
    bool keep = false;
};

// The settings of the company's workstation: the chief accountant's rights
// (a stale ledger would be recalculated, not asked about), Ukrainian.
void WriteSettings(srw::Options& options, const std::string& folder) {
    options.Set("cfgRights", "0");
    options.Set("RLang", "0");
    options.Set("WLF", "-");
    options.Save(folder);
}

const Company& MakeCompany() {
    static Company* company = [] {
        auto* c = new Company;
        if (const char* dir = std::getenv("SRW_BENCH_DIR")) {
            c->keep = true;
            std::filesystem::create_directories(dir);
            c->folder = dir;
        } else {
            std::string tmpl = (std::filesystem::temp_directory_path() / "srw-windows-XXXXXX").string();
            c->folder = ::mkdtemp(tmpl.data());
            std::atexit([] {
                std::error_code ec;
                std::filesystem::remove_all(MakeCompany().folder, ec);
            });
        }
        if (!c->folder.ends_with('/')) c->folder += '/';
        srw::Options options;
        WriteSettings(options, c->folder);
        srw::ScriptedPrompt quiet(true);
        std::vector<srw::AccountCode> leaves;
        srw::Chart chart = LargeChart(leaves);
        srw::JournalEnv env;
        env.tranFolder = c->folder;
        if (!std::filesystem::exists(srw::JournalFileName(env, srw::JournalKind::Accounting, kYear, 12))) {
            srw::ChartFile(c->folder, kYear).Save(chart, quiet, srw::Lang::Ukrainian);
            std::mt19937 rng(7);
            for (int m = 1; m <= 12; ++m) WriteMonth(c->folder, leaves, m, rng);
            std::fprintf(stderr, "generated %d transactions into %s\n", 12 * PerMonth(), c->folder.c_str());
        }
        // The ledger made current the way the windows check it.
        srw::MbSetup setup;
        setup.options = &options;
        setup.currentFolder = c->folder;
        setup.mayRecalc = true;
        setup.prompt = &quiet;
        srw::MbRun run;
        if (srw::MbRun::Prepare(setup, kYear, 12, nullptr, run)) {
            const int first = run.Calc().FirstMonthToCalc();
            if (first <= 12) run.Calc().RecalcMonths(first, 12);
        }
        return c;
    }();
    return *company;
}

// ---- The program around the windows -------------------------------------------

struct Program {
    srw::Options options;
    srw::Session session;
    std::unique_ptr<TFSR> main;

    explicit Program(const std::string& folder) {
        options.Load(folder);
        session.lang = options.Language();
        session.rights.setLevel(options.Rights());
        session.period.setYear(kYear);
        session.period.setMonth(kMonth);
        srw::ui::SetUiLanguage(session.lang);
        main = std::make_unique<TFSR>(session, &options, folder);
        main->syncPeriod();
        main->resize(1600, 1000);
        main->show();
        QCoreApplication::processEvents();
    }
};

// A question a window asks (a stale ledger) gets its default answer, and is
// counted: the warm figures are taken without any.
int g_questions = 0;
void AnswerQuestions() {
    static QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        ++g_questions;
        if (QAbstractButton* b = box->defaultButton()) b->click();
        else box->close();
    });
    timer.start(20);
}

// What the person sees: the window painted with its rows.
void Paint(QWidget* w) {
    QCoreApplication::processEvents();
    const QPixmap shown = w->grab();
    benchmark::DoNotOptimize(shown.cacheKey());
}

QWidget* ActiveChild(TFSR& main) {
    QMdiSubWindow* frame = main.mdiArea()->activeSubWindow();
    return frame ? frame->widget() : nullptr;
}

void CloseChildren(TFSR& main) {
    main.CloseAllChildren();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The preview of a report window, made as the print command makes it, shown
// without waiting for the person.
std::unique_ptr<srw::ui::TFPRN> Preview(QWidget* owner, const srw::Options& options, const srw::ui::PrintRoutine& routine) {
    static const srw::ui::QtFontMetricsSource metrics;
    const srw::PrintSettings settings = srw::LoadPrintSettings(options);
    srw::PageModel model = srw::Render("", routine, settings, metrics);
    auto preview = std::make_unique<srw::ui::TFPRN>(std::move(model), settings, routine, metrics, owner);
    preview->show();
    return preview;
}

// ---- The table of windows -----------------------------------------------------

std::string g_folder;

struct WindowCase {
    const char* name;  // benchmark and screenshot name
    // Opens the window from the main window; returns what is painted. Timed.
    std::function<QWidget*(Program&, std::unique_ptr<QWidget>& extra)> open;
    // What comes before, untimed (may be empty).
    std::function<void(Program&)> before = {};
};

const WindowCase kWindows[] = {
    {"main",
     [](Program& p, std::unique_ptr<QWidget>&) -> QWidget* {
         p.main.reset();
         p.main = std::make_unique<TFSR>(p.session, &p.options, g_folder);
         p.main->syncPeriod();
         p.main->resize(1600, 1000);
         p.main->show();
         return p.main.get();
     }},
    {"chart",
     [](Program& p, std::unique_ptr<QWidget>&) -> QWidget* {
         p.main->action(srw::MenuId::ChartOfAccounts)->trigger();
         return ActiveChild(*p.main);
     }},
    {"turnover_month",
     [](Program& p, std::unique_ptr<QWidget>&) -> QWidget* {
         p.main->action(srw::MenuId::Turnover)->trigger();
         return ActiveChild(*p.main);
     }},
    {"turnover_year",
     [](Program& p, std::unique_ptr<QWidget>&) -> QWidget* {
         auto* sheet = qobject_cast<srw::ui::TFOborot*>(ActiveChild(*p.main));
         if (sheet) sheet->showFromYearStart();
         return sheet;
     },
     [](Program& p) { p.main->action(srw::MenuId::Turnover)->trigger(); }},
    {"balance",
     [](Program& p, std::unique_ptr<QWidget>&) -> QWidget* {
         p.main->action(srw::MenuId::BalanceByAccounts)->trigger();
         return ActiveChild(*p.main);
     }},
    {"turnover_preview",
     [](Program& p, std::unique_ptr<QWidget>& extra) -> QWidget* {
         p.main->action(srw::MenuId::Turnover)->trigger();
         auto* sheet = qobject_cast<srw::ui::TFOborot*>(ActiveChild(*p.main));
         if (!sheet) return nullptr;
         sheet->setPrintHost([&p, &extra, sheet](const srw::ui::PrintRoutine& routine) {
             extra = Preview(sheet, p.options, routine);
         });
         sheet->print();
         return extra.get();
     }},
};

void RunWindow(benchmark::State& state, const WindowCase& window) {
    g_folder = MakeCompany().folder;
    Program program(g_folder);
    // One opening first, untimed: the figures are warm.
    {
        std::unique_ptr<QWidget> extra;
        if (window.before) window.before(program);
        if (QWidget* shown = window.open(program, extra)) Paint(shown);
        extra.reset();
        CloseChildren(*program.main);
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (window.before) window.before(program);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        std::unique_ptr<QWidget> extra;
        QWidget* shown = window.open(program, extra);
        if (!shown) {
            state.SkipWithError("the window did not open");
            break;
        }
        Paint(shown);
        state.PauseTiming();
        extra.reset();
        CloseChildren(*program.main);
        state.ResumeTiming();
    }
    state.counters["questions"] = g_questions;
}

// ---- Screenshots ----------------------------------------------------------------

int Screenshots(const QString& folder, const QString& out, srw::Lang lang) {
    g_folder = QDir(folder).absolutePath().toStdString() + "/";
    Program program(g_folder);
    program.options.Set("RLang", lang == srw::Lang::Russian ? "1" : "0");
    program.session.lang = lang;
    srw::ui::SetUiLanguage(lang);
    // The year the program itself would open: the demo's, at its last month.
    program.session.period = srw::WorkingPeriod::Today();
    program.main->chooseStartYear();
    QDir().mkpath(out);
    for (const WindowCase& window : kWindows) {
        if (std::strcmp(window.name, "turnover_year") == 0) continue;
        if (window.before) window.before(program);
        std::unique_ptr<QWidget> extra;
        QWidget* shown = window.open(program, extra);
        if (!shown) continue;
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        QWidget* frame = shown;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(shown->parentWidget())) frame = sub;

        const QString name = QString::fromLatin1(window.name).section(QLatin1Char('_'), -1) == QStringLiteral("preview")
                                 ? QStringLiteral("preview")
                                 : QString::fromLatin1(window.name).section(QLatin1Char('_'), 0, 0);
        frame->grab().toImage().save(out + QLatin1Char('/') + name + QStringLiteral(".png"));
        std::fprintf(stderr, "%s: %dx%d\n", qPrintable(name), frame->width(), frame->height());
        extra.reset();
        if (std::strcmp(window.name, "main") != 0) CloseChildren(*program.main);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QString shots, folder, lang = QStringLiteral("uk");
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshots") == 0) shots = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--folder") == 0) folder = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--lang") == 0) lang = QString::fromLocal8Bit(argv[++i]);
    }
    if (shots.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    srw::ui::UseIconTheme();
    // Remembered geometry of the person running this is left alone.
    const QString store = QDir::temp().filePath(QStringLiteral("srw-bench-windows.ini"));
    QFile::remove(store);
    srw::ui::SetWindowStoreFile(store);
    AnswerQuestions();
    if (!shots.isEmpty())
        return Screenshots(folder, shots, lang == QStringLiteral("ru") ? srw::Lang::Russian : srw::Lang::Ukrainian);

    for (const WindowCase& w : kWindows)
        benchmark::RegisterBenchmark((std::string("BM_Open/") + w.name).c_str(),
                                     [&w](benchmark::State& s) { RunWindow(s, w); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(8)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
