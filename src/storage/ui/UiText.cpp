#include "storage/ui/UiText.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QVariant>
#include <QWidget>

namespace srw::ui {

namespace {
constexpr const char* kProperty = "srwUiLanguage";

QPointer<QTranslator> g_qtTranslator;

QStringList TranslationFolders() {
    const QString app = QCoreApplication::applicationDirPath();
    return {app + QStringLiteral("/../share/srw/translations"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

// Qt's own words (standard buttons, the file and print dialogs) in the
// interface language; the previous language's translator goes.
void UseQtTranslation(Lang lang) {
    if (g_qtTranslator) {
        QCoreApplication::removeTranslator(g_qtTranslator);
        delete g_qtTranslator;
    }
    auto* translator = new QTranslator(qApp);
    const QString name = QtTranslationName(lang);
    for (const QString& folder : TranslationFolders()) {
        if (translator->load(name, folder)) {
            QCoreApplication::installTranslator(translator);
            g_qtTranslator = translator;
            return;
        }
    }
    delete translator;
}
} // namespace

QLocale UiLocale(Lang lang) {
    return lang == Lang::Russian ? QLocale(QLocale::Russian, QLocale::Ukraine)
                                 : QLocale(QLocale::Ukrainian, QLocale::Ukraine);
}

QString QtTranslationName(Lang lang) {
    return lang == Lang::Russian ? QStringLiteral("qtbase_ru") : QStringLiteral("qtbase_uk");
}

bool QtTranslationLoaded() { return !g_qtTranslator.isNull(); }

Lang UiLanguage() {
    if (!qApp) return Lang::Ukrainian;
    return LangFromFlag(qApp->property(kProperty).toInt());
}

void SetUiLanguage(Lang lang) {
    if (!qApp) return;
    const bool changed = UiLanguage() != lang || !qApp->property(kProperty).isValid();
    qApp->setProperty(kProperty, static_cast<int>(lang));
    if (!changed) return;
    // Calendars, date edits and Qt's dialogs follow the language: the
    // default locale for what is made from now on, each window's own for
    // what is open (a window passes it on to its children).
    const QLocale locale = UiLocale(lang);
    QLocale::setDefault(locale);
    for (QWidget* w : QApplication::topLevelWidgets()) w->setLocale(locale);
    UseQtTranslation(lang);
    // The events Qt posts for the new translator are delivered now, as ours.
    QCoreApplication::removePostedEvents(nullptr, QEvent::LanguageChange);
    // Each window passes the event on to its children. Copied into guarded
    // pointers: a window may close while it relabels.
    QList<QPointer<QWidget>> widgets;
    for (QWidget* w : QApplication::topLevelWidgets()) widgets.append(w);
    for (const auto& w : widgets) {
        if (!w) continue;
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(w, &event);
    }
}

QString T(const char* uk, const char* ru) {
    return QString::fromUtf8(UiLanguage() == Lang::Russian ? ru : uk);
}

} // namespace srw::ui
