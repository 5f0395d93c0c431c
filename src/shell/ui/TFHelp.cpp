/*
 * Finds the guide's HTML pages on disk and shows them in a single help window for the run, held by
 * a guarded global pointer. A topic must be a plain name, then each root is tried in order under
 * the interface language's folder. The first existing file is shown; failing that the index topic;
 * failing that, a text naming the roots searched. A language change reloads the page on screen in
 * the new language.
 */
#include "shell/ui/TFHelp.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "storage/ui/HelpTopic.h"
#include "storage/ui/Icons.h"
#include "storage/ui/UiText.h"
#include "storage/ui/WindowPlace.h"

namespace srw::ui {

namespace {

// Set by SetHelpRoot; while empty, only the folder beside the executable is searched.
QString g_root;
// A QPointer, so it turns null when the window, deleted on close, goes, and ShowHelp then makes a
// new one.
QPointer<TFHelp> g_window;

QStringList Roots() {
    QStringList roots;
    // The named root comes first, so its pages shadow those of the installed guide.
    if (!g_root.isEmpty()) roots << g_root;
    roots << QCoreApplication::applicationDirPath() + QStringLiteral("/../share/srw/help");
    return roots;
}

// Any interface language other than Russian reads the Ukrainian pages.
QString LanguageFolder() { return UiLanguage() == Lang::Russian ? QStringLiteral("ru") : QStringLiteral("uk"); }

bool ValidTopic(const QString& topic) {
    // A topic is a plain page name: it never leaves the guide's folder.
    if (topic.isEmpty()) return false;
    // Only letters, digits, '-' and '_' pass, so a topic such as "../x" is refused before any path
    // is built from it.
    for (QChar c : topic)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))) return false;
    return true;
}

} // namespace

void TFHelp::SetHelpRoot(const QString& folder) { g_root = folder; }

QString TFHelp::PageFile(const QString& topic, const QString& language) {
    if (!ValidTopic(topic)) return {};
    for (const QString& root : Roots()) {
        const QFileInfo f(root + QLatin1Char('/') + language + QLatin1Char('/') + topic + QStringLiteral(".html"));
        // The path is canonical, with links and any '..' of the root itself resolved.
        if (f.isFile()) return f.canonicalFilePath();
    }
    return {};
}

TFHelp::TFHelp(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("TFHelp"));
    SetHelpTopic(this, "help");
    auto* tools = new QToolBar(this);
    tools->setIconSize(QSize(22, 22));
    back_ = tools->addAction(Icon("go-previous"), QString());
    forward_ = tools->addAction(Icon("go-next"), QString());
    home_ = tools->addAction(Icon("go-home"), QString());
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpText"));
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(browser_);
    back_->setShortcut(QKeySequence::Back);
    forward_->setShortcut(QKeySequence::Forward);
    connect(back_, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward_, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(home_, &QAction::triggered, this, [this] { showTopic(QString::fromLatin1(kHelpIndexTopic)); });
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    back_->setEnabled(false);
    forward_->setEnabled(false);
    auto* close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
    retranslate();
}

QString TFHelp::currentPage() const { return browser_->source().toLocalFile(); }

bool TFHelp::showTopic(const QString& topic) {
    // Remembered even when its page is missing, so a language change retries the topic that was
    // asked for.
    topic_ = topic;
    QString file = PageFile(topic, LanguageFolder());
    // An unknown topic falls back to the index page in the same language.
    if (file.isEmpty()) file = PageFile(QString::fromLatin1(kHelpIndexTopic), LanguageFolder());
    if (file.isEmpty()) {
        browser_->setPlainText(T("Посібник користувача не знайдено. Шукали в:\n", "Руководство пользователя не найдено. Искали в:\n") +
                               Roots().join(QLatin1Char('\n')));
        return false;
    }
    browser_->setSource(QUrl::fromLocalFile(file));
    return true;
}

void TFHelp::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The same page in the other language.
        if (!browser_->source().isEmpty()) {
            // For a shown file ".../uk/balance.html" this gives "balance"; when the source is not
            // a local file it is empty and the remembered topic is used.
            const QString page = QFileInfo(currentPage()).completeBaseName();
            showTopic(page.isEmpty() ? topic_ : page);
        }
    }
    QWidget::changeEvent(event);
}

void TFHelp::retranslate() {
    setWindowTitle(T("Довідка Сальдора", "Справка Сальдора"));
    back_->setText(T("назад", "назад"));
    forward_->setText(T("вперед", "вперед"));
    home_->setText(T("зміст", "содержание"));
}

TFHelp* ShowHelp(const QString& topic) {
    // Read before the window is made, so the window is placed only on its first showing and later
    // calls keep where the user moved it.
    const bool made = !g_window;
    if (made) {
        g_window = new TFHelp;
        g_window->setAttribute(Qt::WA_DeleteOnClose);
    }
    g_window->showTopic(topic);
    if (made) PlaceWindow(g_window, QSize(900, 760));
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    return g_window;
}

} // namespace srw::ui
