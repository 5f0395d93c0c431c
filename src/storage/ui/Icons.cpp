#include "storage/ui/Icons.h"

#include <QApplication>
#include <QStandardPaths>

// Resources of a static library are registered by name, outside any namespace.
static void InitSrwIcons() { Q_INIT_RESOURCE(srw_icons); }

namespace srw::ui {

void UseIconTheme() {
    static bool resources = false;
    if (!resources) {
        InitSrwIcons();
        resources = true;
    }
    // The desktop's folders of icon themes; a platform without a desktop
    // (offscreen, a bare X server) names none.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& dir : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                        QStandardPaths::LocateDirectory))
        if (!paths.contains(dir)) paths << dir;
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(QString::fromLatin1(kIconTheme));
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
    QIcon::setFallbackSearchPaths({QStringLiteral(":/srw/icons")});
    if (qApp) QApplication::setWindowIcon(AppIcon());
}

QIcon Icon(const char* name) { return QIcon::fromTheme(QString::fromLatin1(name)); }

QIcon AppIcon() { return QIcon(QStringLiteral(":/srw/icons/srw.svg")); }

} // namespace srw::ui
