/*
 * Decides where windows open and remembers where they were left. PlaceWindow marks a window as
 * placed, attaches a Keeper that saves its geometry on close or hide, and calls Apply. Apply picks
 * the size and position from the rules kept as application properties and from the INI store, then
 * keeps the result inside the screen or MDI area. The store holds one QSettings group per
 * objectName, and RememberWindow writes only for windows PlaceWindow has marked.
 */
#include "storage/ui/WindowPlace.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace srw::ui {

namespace {

constexpr const char* kRulesPosition = "srwPlaceRememberPosition";
constexpr const char* kRulesFull = "srwPlaceFullScreen";
constexpr const char* kStoreProperty = "srwWindowStoreFile";
constexpr const char* kPlacedProperty = "srwWindowPlaced";

QString DefaultStoreFile() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset or empty XDG_CONFIG_HOME falls back to ~/.config.
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/srw/windows.ini");
}

// The widget whose geometry is the window's: the MDI frame around a child,
// or the window itself.
QWidget* FrameOf(QWidget* window) {
    // Only a direct QMdiSubWindow parent counts as the frame.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) return frame;
    return window;
}

// The rectangle a frame must stay inside, in the coordinates its geometry
// is given in; empty when that area is not laid out yet.
QRect AreaOf(const QWidget* frame) {
    // A top-level frame uses its screen's available geometry. A child uses its parent's local
    // rect, the same coordinates as the child's geometry.
    if (frame->isWindow()) {
        const QScreen* screen = frame->screen() ? frame->screen() : QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect();
    }
    const QWidget* area = frame->parentWidget();
    return area ? area->rect() : QRect();
}

// The rectangle is shrunk first and then shifted, right and bottom before left and top. With area
// 0,0 1000×800, a 300×200 rect at x 900 gets right 1199, is moved to right 999 and ends at x 700.
// An invalid area, such as a layout not done yet, leaves r as it is.
QRect KeepInside(QRect r, const QRect& area) {
    if (!area.isValid()) return r;
    r.setWidth(std::min(r.width(), area.width()));
    r.setHeight(std::min(r.height(), area.height()));
    if (r.right() > area.right()) r.moveRight(area.right());
    if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
    if (r.left() < area.left()) r.moveLeft(area.left());
    if (r.top() < area.top()) r.moveTop(area.top());
    return r;
}

// A new QSettings is built on each call, so a changed WindowStoreFile takes effect at once.
QSettings Store() { return QSettings(WindowStoreFile(), QSettings::IniFormat); }

// Remembers the frame's geometry when it closes or hides.
class Keeper final : public QObject {
public:
    // The Keeper is parented to the frame, so it is deleted with it. window_ becomes null if the
    // window goes first.
    Keeper(QWidget* window, QWidget* frame) : QObject(frame), window_(window) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Returning false lets the frame handle the event as usual.
        if ((event->type() == QEvent::Close || event->type() == QEvent::Hide) && window_) RememberWindow(window_);
        return false;
    }

private:
    QPointer<QWidget> window_;
};

void Apply(QWidget* window, QSize opening) {
    QWidget* frame = FrameOf(window);
    const bool child = !frame->isWindow();
    const PlacementRules rules = CurrentPlacementRules();
    // Full screen applies only to MDI children; windows of their own ignore it.
    if (child && rules.fullScreen) {
        frame->showMaximized();
        return;
    }
    const QRect area = AreaOf(frame);
    if (!opening.isValid()) opening = window->sizeHint();
    // The frame adds its title and borders around the window.
    QSize frameSize = opening;
    // The frame's decoration is the difference of the two hints. For example, a window hint of
    // 800×600 and a frame hint of 810×630 add 10×30.
    if (frame != window) frameSize += frame->sizeHint() - window->sizeHint();

    StoredPlace stored;
    const bool remembered = !window->objectName().isEmpty() && StoredWindowPlace(window->objectName(), stored);
    QRect r(QPoint(0, 0), frameSize);
    // The stored size wins even when the position is not remembered.
    if (remembered && stored.rect.isValid()) r.setSize(stored.rect.size());
    if (remembered && rules.rememberPosition && stored.rect.isValid()) r.moveTopLeft(stored.rect.topLeft());
    else if (!child && area.isValid()) r.moveCenter(area.center());
    else if (child) r.moveTopLeft(QPoint(1, 1));
    frame->setGeometry(KeepInside(r, area));
    // Maximising after setGeometry makes a restore return to this rect.
    if (remembered && stored.maximized) frame->showMaximized();
}

} // namespace

void SetPlacementRules(const PlacementRules& rules) {
    if (!qApp) return;
    // These are kept on qApp; without it nothing is stored, and CurrentPlacementRules returns both
    // flags false.
    qApp->setProperty(kRulesPosition, rules.rememberPosition);
    qApp->setProperty(kRulesFull, rules.fullScreen);
}

PlacementRules CurrentPlacementRules() {
    PlacementRules r;
    if (!qApp) return r;
    r.rememberPosition = qApp->property(kRulesPosition).toBool();
    r.fullScreen = qApp->property(kRulesFull).toBool();
    return r;
}

QString WindowStoreFile() {
    const QString set = qApp ? qApp->property(kStoreProperty).toString() : QString();
    return set.isEmpty() ? DefaultStoreFile() : set;
}

void SetWindowStoreFile(const QString& path) {
    if (qApp) qApp->setProperty(kStoreProperty, path);
}

bool StoredWindowPlace(const QString& name, StoredPlace& out) {
    if (name.isEmpty()) return false;
    QSettings s = Store();
    s.beginGroup(name);
    const QVariant rect = s.value(QStringLiteral("rect"));
    if (!rect.isValid()) return false;
    const QStringList parts = rect.toStringList();
    // The rect is rejected unless it has exactly four integers with a positive width and height.
    // Spaces around the numbers are tolerated.
    if (parts.size() != 4) return false;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) return false;
    }
    if (v[2] <= 0 || v[3] <= 0) return false;
    out.rect = QRect(v[0], v[1], v[2], v[3]);
    out.maximized = s.value(QStringLiteral("maximized")).toBool();
    return true;
}

void RememberWindow(QWidget* window) {
    // The placed flag stops a Hide before placement from overwriting stored geometry.
    if (!window || window->objectName().isEmpty() || !window->property(kPlacedProperty).toBool()) return;
    QWidget* frame = FrameOf(window);
    QSettings s = Store();
    s.beginGroup(window->objectName());
    const bool maximized = frame->isMaximized() || frame->isFullScreen();
    s.setValue(QStringLiteral("maximized"), maximized);
    // A maximised window keeps the place it had before.
    if (!maximized) {
        const QRect r = frame->geometry();
        s.setValue(QStringLiteral("rect"), QStringList{QString::number(r.x()), QString::number(r.y()),
                                                        QString::number(r.width()), QString::number(r.height())});
    }
}

void PlaceWindow(QWidget* window, QSize opening) {
    if (!window) return;
    QWidget* frame = FrameOf(window);
    // The property ensures a single Keeper even if PlaceWindow runs again.
    if (!window->property(kPlacedProperty).toBool()) {
        window->setProperty(kPlacedProperty, true);
        frame->installEventFilter(new Keeper(window, frame));
    }
    QWidget* area = frame->isWindow() ? nullptr : frame->parentWidget();
    if (area && !area->window()->isVisible()) {
        // The main window is not shown yet (windows opened at start-up): its
        // area gets its real size only then.
        QPointer<QWidget> w(window);
        QTimer::singleShot(0, window, [w, opening] {
            if (w) Apply(w, opening);
        });
    }
    // Apply runs now as well. When deferred, it runs again from the event loop once the area has
    // its real size.
    Apply(window, opening);
}

} // namespace srw::ui
