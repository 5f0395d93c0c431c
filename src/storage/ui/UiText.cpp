#include "storage/ui/UiText.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace srw::ui {

namespace {
constexpr const char* kProperty = "srwUiLanguage";
}

Lang UiLanguage() {
    if (!qApp) return Lang::Ukrainian;
    return LangFromFlag(qApp->property(kProperty).toInt());
}

void SetUiLanguage(Lang lang) {
    if (!qApp) return;
    const bool changed = UiLanguage() != lang || !qApp->property(kProperty).isValid();
    qApp->setProperty(kProperty, static_cast<int>(lang));
    if (!changed) return;
    // Copy into guarded pointers: a window may close while it relabels.
    QList<QPointer<QWidget>> widgets;
    for (QWidget* w : QApplication::allWidgets()) widgets.append(w);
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
