#include "storage/ui/HelpTopic.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace srw::ui {

namespace {

constexpr const char* kTopicProperty = "srwHelpTopic";

// Takes F1 before any window does: a window's own F1 shortcut would
// otherwise differ from window to window, and a modal dialog would swallow
// the main window's.
class HelpKey final : public QObject {
public:
    explicit HelpKey(QObject* parent) : QObject(parent) {}
    HelpHandler open;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!open || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !watched->isWidgetType()) return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // Claimed here so that no shortcut of a window takes it first.
            event->accept();
            return true;
        }
        QString topic = HelpTopicOf(static_cast<QWidget*>(watched));
        if (topic.isEmpty()) topic = QString::fromLatin1(kHelpIndexTopic);
        // Opened after this event: the help window may take the focus.
        HelpHandler handler = open;
        QMetaObject::invokeMethod(qApp, [handler, topic] { handler(topic); }, Qt::QueuedConnection);
        return true;
    }
};

QPointer<HelpKey> g_key;

} // namespace

void SetHelpTopic(QWidget* window, const char* topic) {
    if (window) window->setProperty(kTopicProperty, QString::fromLatin1(topic));
}

QString HelpTopicOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QString t = w->property(kTopicProperty).toString();
        if (!t.isEmpty()) return t;
    }
    return {};
}

QString CurrentHelpTopic() {
    const QWidget* w = QApplication::focusWidget();
    if (!w) w = QApplication::activeWindow();
    const QString t = HelpTopicOf(w);
    return t.isEmpty() ? QString::fromLatin1(kHelpIndexTopic) : t;
}

void SetHelpHandler(HelpHandler open) {
    if (!qApp) return;
    if (!g_key) {
        g_key = new HelpKey(qApp);
        qApp->installEventFilter(g_key);
    }
    g_key->open = std::move(open);
}

} // namespace srw::ui
