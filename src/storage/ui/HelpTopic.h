#pragma once
// F1: the page of the user guide that belongs to the window in front.
//
// A window names its page once, where it is built:
//
//     SetHelpTopic(this, "turnover");   // docs/help/<lang>/turnover.html
//
// F1 anywhere in the program (a child window, a dialog, a field inside
// either) opens the help window at the page of the nearest widget, going
// up from the one that has the keyboard focus, that names a topic; the
// main window names the guide's first page, so F1 always finds something.
// Pages are file names without ".html", in lower case, the same in both
// languages; the guide's pages are listed in docs/ui.md.
//
// The help window itself belongs to the program (shell); it installs the
// handler once at start-up. Before that, F1 does nothing.

#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace srw::ui {

void SetHelpTopic(QWidget* window, const char* topic);
// The topic of `widget` or of its nearest parent that has one; empty when
// none does.
QString HelpTopicOf(const QWidget* widget);

// Installs what F1 does (once per program): `open` is called with the topic
// of the focused window, or the main page when none names one. Replaces a
// handler installed before; an empty function removes it.
using HelpHandler = std::function<void(const QString& topic)>;
void SetHelpHandler(HelpHandler open);

// The topic F1 would open now (the focused widget, else the active window).
QString CurrentHelpTopic();

// The guide's first page.
inline constexpr const char* kHelpIndexTopic = "index";

} // namespace srw::ui
