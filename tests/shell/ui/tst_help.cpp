// The user guide and its window: every topic a window names has a page in
// both languages, the pages' links and pictures are there, F1's page
// follows the interface language, and a topic never leaves the guide.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest>

#include "shell/ui/TFHelp.h"
#include "storage/ui/HelpTopic.h"
#include "storage/ui/UiText.h"

using namespace srw;
using namespace srw::ui;

namespace {
const QString kGuide = QStringLiteral(SRW_TEST_DATA_DIR "/../../docs/help");

// The topics the windows name (SetHelpTopic), as docs/ui.md lists them.
const char* const kTopics[] = {"index",    "start",   "folder",    "chart",    "recalc", "turnover",
                               "balance",  "preview", "templates", "settings", "srwcli", "help"};
} // namespace

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TFHelp::SetHelpRoot(kGuide); }

    void everyTopicHasAPageInBothLanguagesWithItsLinksAndPictures() {
        const QRegularExpression ref(QStringLiteral("(?:href|src)=\"([^\"#:]+)\""));
        for (const char* lang : {"uk", "ru"}) {
            for (const char* topic : kTopics) {
                const QString file = TFHelp::PageFile(QString::fromLatin1(topic), QString::fromLatin1(lang));
                QVERIFY2(!file.isEmpty(), qPrintable(QStringLiteral("%1/%2").arg(lang, topic)));
                QFile f(file);
                QVERIFY(f.open(QIODevice::ReadOnly));
                const QString html = QString::fromUtf8(f.readAll());
                for (auto m = ref.globalMatch(html); m.hasNext();) {
                    const QString target = m.next().captured(1);
                    QVERIFY2(QFileInfo::exists(QFileInfo(file).dir().filePath(target)),
                             qPrintable(file + QStringLiteral(" -> ") + target));
                }
            }
        }
    }

    void theWindowShowsTheTopicInTheInterfaceLanguageAndFollowsIt() {
        SetUiLanguage(Lang::Ukrainian);
        TFHelp* help = ShowHelp(QStringLiteral("turnover"));
        QVERIFY(help->currentPage().endsWith(QStringLiteral("/uk/turnover.html")));
        QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Оборотний баланс")));
        SetUiLanguage(Lang::Russian);
        QVERIFY(help->currentPage().endsWith(QStringLiteral("/ru/turnover.html")));
        // F1 again: the same window at another page.
        QCOMPARE(ShowHelp(QStringLiteral("balance")), help);
        QVERIFY(help->currentPage().endsWith(QStringLiteral("/ru/balance.html")));
        SetUiLanguage(Lang::Ukrainian);
    }

    void aTopicThatIsNoPageNameFallsBackToTheFirstPage() {
        for (const char* topic : {"../../etc/passwd", "no-such-page", "a/b", ""}) {
            TFHelp* help = ShowHelp(QString::fromLatin1(topic));
            QVERIFY2(help->currentPage().endsWith(QStringLiteral("/uk/index.html")), topic);
        }
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
