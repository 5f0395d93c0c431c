/*
 * Implements the Clipboard interface over QGuiApplication's clipboard, running each read or write
 * on the GUI thread and doing nothing when no application object exists.
 */
#include "shell/ui/QtClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QThread>

namespace srw::ui {

namespace {
// The call blocks, so the caller's locals captured by reference stay alive until the lambda has
// finished.
template <typename F>
void OnGuiThread(F&& f) {
    if (!qApp || QThread::currentThread() == qApp->thread()) {
        f();
        return;
    }
    QMetaObject::invokeMethod(qApp, std::forward<F>(f), Qt::BlockingQueuedConnection);
}
} // namespace

void QtClipboard::SetText(std::string_view text) {
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    OnGuiThread([&] {
        if (qApp) QGuiApplication::clipboard()->setText(s);
    });
}

std::string QtClipboard::Text() const {
    std::string out;
    OnGuiThread([&] {
        if (qApp) out = QGuiApplication::clipboard()->text().toStdString();
    });
    return out;
}

} // namespace srw::ui
