#pragma once
// The text editor window: opens, edits and saves a text file, with search
// (TMFind) and a choice of font. Windows-1251 files stay Windows-1251 and
// CR LF stays CR LF (see EditorText.h); closing with unsaved changes asks.

#include <QPointer>
#include <QWidget>

#include "shell/EditorText.h"
#include "shell/ui/TMFind.h"

class QAction;
class QPlainTextEdit;
class QToolBar;

namespace srw::ui {

class TFTE : public QWidget {
    Q_OBJECT
public:
    explicit TFTE(QWidget* parent = nullptr);

    // Load a file; a missing file starts an empty text under that name.
    bool openFile(const QString& path);
    bool save();
    bool saveAs(const QString& path);

    QString fileName() const { return path_; }
    QPlainTextEdit* editor() const { return edit_; }
    void setText(const QString& text);
    // Search as the find dialog asks; false when nothing more was found.
    bool find(const TMFind::Request& request);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void retranslate();
    void updateTitle();
    void chooseOpen();
    void chooseSaveAs();
    void chooseFont();
    void showFind();
    void findNext();
    bool writeTo(const QString& path);

    QPlainTextEdit* edit_;
    QToolBar* bar_;
    QAction* open_;
    QAction* save_;
    QAction* saveAs_;
    QAction* find_;
    QAction* findNext_;
    QAction* font_;
    QString path_;
    EditorText format_;
    QPointer<TMFind> findDialog_;
    TMFind::Request lastFind_;
};

} // namespace srw::ui
