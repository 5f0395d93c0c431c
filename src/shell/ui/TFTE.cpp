/*
 * A plain-text editor widget: a tool bar above a non-wrapping text area. It reads a file as raw
 * bytes and decodes them with DecodeEditorFile. The decoded format is kept in format_, and every
 * save re-encodes the current text with it through writeTo. The window title follows the
 * document's modified flag. Search requests are remembered, so findNext can repeat the last one,
 * and closing with unsaved changes asks whether to save.
 */
#include "shell/ui/TFTE.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>

#include <fstream>
#include <iterator>

#include "shell/ui/QtPrompt.h"
#include "storage/common/TextFile.h"
#include "storage/ui/UiText.h"

namespace srw::ui {

TFTE::TFTE(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TFTE"));
    edit_ = new QPlainTextEdit(this);
    edit_->setObjectName(QStringLiteral("Memo"));
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit_->setFont(QFont(QStringLiteral("Monospace")));
    bar_ = new QToolBar(this);
    // The actions are created without captions; retranslate, called at the end of the constructor
    // and again on a language change, gives them their text.
    open_ = bar_->addAction(QString(), this, &TFTE::chooseOpen);
    save_ = bar_->addAction(QString(), this, &TFTE::save);
    saveAs_ = bar_->addAction(QString(), this, &TFTE::chooseSaveAs);
    bar_->addSeparator();
    find_ = bar_->addAction(QString(), this, &TFTE::showFind);
    findNext_ = bar_->addAction(QString(), this, &TFTE::findNext);
    bar_->addSeparator();
    font_ = bar_->addAction(QString(), this, &TFTE::chooseFont);
    // Shortcuts that the main menu does not use.
    save_->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    open_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+O")));
    find_->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    findNext_->setShortcut(QKeySequence(QStringLiteral("F3")));
    // With this context a shortcut fires only while focus is inside this editor, so each open
    // editor window answers only its own keys.
    for (QAction* a : {open_, save_, saveAs_, find_, findNext_, font_}) a->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    layout->addWidget(edit_);
    // This signal drives updateTitle, so the " *" mark follows edits, saves and loads without any
    // explicit call.
    connect(edit_->document(), &QTextDocument::modificationChanged, this, &TFTE::updateTitle);
    setFocusProxy(edit_);
    resize(640, 420);
    retranslate();
}

void TFTE::setText(const QString& text) {
    edit_->setPlainText(text);
    // A freshly set text counts as unmodified, so closing right after opening asks nothing.
    edit_->document()->setModified(false);
}

bool TFTE::openFile(const QString& path) {
    // The path is kept even when reading fails: the editor is emptied with the default format, and
    // a later save writes a new file there.
    path_ = path;
    std::ifstream in(path.toStdString(), std::ios::binary);
    if (!in) {
        format_ = EditorText{};
        setText(QString());
        updateTitle();
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    format_ = DecodeEditorFile(bytes);
    setText(QString::fromStdString(format_.text));
    updateTitle();
    return true;
}

bool TFTE::save() {
    if (path_.isEmpty()) {
        chooseSaveAs();
        // Whether the save happened is read from the modified flag. A cancelled dialog or a failed
        // write leaves it set, and this returns false.
        return !edit_->document()->isModified();
    }
    return writeTo(path_);
}

bool TFTE::saveAs(const QString& path) {
    if (!writeTo(path)) return false;
    path_ = path;
    updateTitle();
    return true;
}

bool TFTE::writeTo(const QString& path) {
    // The work is done on a copy, so a refused or failed write leaves format_ as it was; the copy
    // is adopted only after the write succeeds.
    EditorText t = format_;
    t.text = edit_->toPlainText().toStdString();
    std::optional<std::string> bytes = EncodeEditorFile(t);
    if (!bytes) {
        if (!QtPrompt::AskYesNo(
                this, T("Текст містить символи, яких немає в кодуванні Windows-1251.\nЗберегти файл у кодуванні UTF-8?",
                        "Текст содержит символы, которых нет в кодировке Windows-1251.\nСохранить файл в кодировке UTF-8?")))
            return false;
        // The fallback changes only the copy, and it sticks only if the write succeeds. After
        // that, later saves of this file stay UTF-8.
        t.utf8 = true;
        bytes = EncodeEditorFile(t);
    }
    Result r = WriteTextFile(path.toStdString(), *bytes, UiLanguage());
    if (!r) {
        QMessageBox::warning(this, QStringLiteral("Сальдор"), QString::fromStdString(r.message()));
        return false;
    }
    format_ = t;
    edit_->document()->setModified(false);
    return true;
}

void TFTE::chooseOpen() {
    const QString path = QFileDialog::getOpenFileName(this, T("Відкрити файл", "Открыть файл"), path_);
    if (path.isEmpty()) return;
    if (!openFile(path))
        QMessageBox::warning(this, QStringLiteral("Сальдор"), T("Не вдалося прочитати файл ", "Не удалось прочитать файл ") + path);
}

void TFTE::chooseSaveAs() {
    const QString path = QFileDialog::getSaveFileName(this, T("Зберегти як", "Сохранить как"), path_);
    if (!path.isEmpty()) saveAs(path);
}

void TFTE::chooseFont() {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, edit_->font(), this);
    if (ok) edit_->setFont(font);
}

void TFTE::showFind() {
    if (!findDialog_) {
        findDialog_ = new TMFind(this);
        findDialog_->setAttribute(Qt::WA_DeleteOnClose);
        connect(findDialog_, &TMFind::findRequested, this, [this](const TMFind::Request& r) {
            lastFind_ = r;
            if (!find(r))
                QMessageBox::information(this, QStringLiteral("Сальдор"), T("Текст не знайдено: ", "Текст не найден: ") + r.text);
        });
    }
    const QString selected = edit_->textCursor().selectedText();
    // A selection spanning lines contains a paragraph separator; only a single-line selection is
    // offered as the search text.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator)) findDialog_->setText(selected);
    findDialog_->show();
    findDialog_->raise();
    findDialog_->activateWindow();
}

void TFTE::findNext() {
    if (lastFind_.text.isEmpty()) {
        showFind();
        return;
    }
    TMFind::Request r = lastFind_;
    // Repeating a search never restarts from the start or end. It continues from the cursor, which
    // sits on the previous match, so each F3 moves to the next occurrence.
    r.wholeText = false;
    if (!find(r)) QApplication::beep();
}

bool TFTE::find(const TMFind::Request& r) {
    if (r.text.isEmpty()) return false;
    QTextDocument::FindFlags flags;
    if (r.backward) flags |= QTextDocument::FindBackward;
    if (r.caseSensitive) flags |= QTextDocument::FindCaseSensitively;
    if (r.wholeWords) flags |= QTextDocument::FindWholeWords;
    QTextCursor cursor = edit_->textCursor();
    const int areaStart = cursor.selectionStart();
    const int areaEnd = cursor.selectionEnd();
    const bool inSelection = r.selectionOnly && cursor.hasSelection();
    // The start point is chosen here. A whole-text search starts at position 0, or at the last
    // position when searching backward. A search in a selection starts at its near edge. In all
    // other cases the search starts from the current cursor.
    if (r.wholeText || inSelection) {
        cursor.setPosition(r.backward ? (inSelection ? areaEnd : edit_->document()->characterCount() - 1)
                                      : (inSelection ? areaStart : 0));
    }
    QTextCursor found = edit_->document()->find(r.text, cursor, flags);
    if (found.isNull()) return false;
    // A match that runs past the original selection counts as not found, and the cursor stays put.
    if (inSelection && (found.selectionStart() < areaStart || found.selectionEnd() > areaEnd)) return false;
    edit_->setTextCursor(found);
    return true;
}

void TFTE::updateTitle() {
    QString title = T("редактор", "редактор");
    if (!path_.isEmpty()) title += QStringLiteral(" - ") + QFileInfo(path_).fileName();
    if (edit_->document()->isModified()) title += QStringLiteral(" *");
    setWindowTitle(title);
}

void TFTE::retranslate() {
    open_->setText(T("відкрити", "открыть"));
    save_->setText(T("зберегти", "сохранить"));
    saveAs_->setText(T("зберегти як", "сохранить как"));
    find_->setText(T("пошук", "поиск"));
    findNext_->setText(T("далі", "дальше"));
    font_->setText(T("шрифт", "шрифт"));
    updateTitle();
}

void TFTE::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void TFTE::closeEvent(QCloseEvent* event) {
    if (edit_->document()->isModified()) {
        const int answer = QtPrompt::YesNoCancel(this, T("Зберегти зміни у файлі?", "Сохранить изменения в файле?"));
        // A negative answer (cancel) keeps the window open, and so does a "yes" whose save fails
        // or whose Save As dialog is cancelled. Any other answer closes the window and drops the
        // changes.
        if (answer < 0 || (answer == 1 && !save())) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

} // namespace srw::ui
