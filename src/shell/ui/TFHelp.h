#pragma once
// The help window: the user guide (HTML pages of the program's own, one
// folder per language) shown at the page F1 asks for.
//
// The guide is looked for, in order, in the folder SetHelpRoot named and in
// share/srw/help beside the installed program (../share/srw/help from the
// folder of the executable, which the build also fills). The guide belongs
// to the program, not to a company: the help folder of the settings
// ("DOC\") is not looked at. A page is <root>/<language>/<topic>.html, the language folder
// "uk" or "ru" by the interface language; a missing page of a topic falls
// back to the guide's first page.
//
// One window for the run, kept on top of nothing: F1 again brings it
// forward at the new page. Links between pages, back and forward, the
// first page and Esc to close.

#include <QWidget>

class QTextBrowser;
class QAction;

namespace srw::ui {

class TFHelp : public QWidget {
    Q_OBJECT
public:
    explicit TFHelp(QWidget* parent = nullptr);

    // Shows the page of `topic` in the interface language; false when no
    // guide was found at all (the window then says where it looked).
    bool showTopic(const QString& topic);
    QString currentPage() const;
    QTextBrowser* browser() const { return browser_; }

    // The folder holding the guide's language folders, looked at first.
    static void SetHelpRoot(const QString& folder);
    // The file of a topic in a language ("uk", "ru"), or empty.
    static QString PageFile(const QString& topic, const QString& language);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QTextBrowser* browser_;
    QAction* back_;
    QAction* forward_;
    QAction* home_;
    QString topic_ = QStringLiteral("index");
};

// The one help window of the program, made on first use, at `topic`.
TFHelp* ShowHelp(const QString& topic);

} // namespace srw::ui
