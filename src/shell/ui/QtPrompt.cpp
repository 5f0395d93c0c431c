/*
 * Implements UserPrompt with modal QMessageBox and TFZapros dialogs. Each call converts the UTF-8
 * text with DisplayText, then builds and runs the box inside OnGuiThread, blocking until it
 * closes, and hands the answer back through a captured local. Show serves Message, OkCancel and
 * YesNo and returns 1 only when the accepting button was clicked. The two static helpers build
 * their boxes directly on the calling thread.
 */
#include "shell/ui/QtPrompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include "shell/ui/TFZapros.h"
#include "storage/ui/UiText.h"

namespace srw::ui {

namespace {

// Run `f` on the GUI thread and wait for it.
template <typename F>
void OnGuiThread(F&& f) {
    // Without an application object there is no GUI thread to post to, so the call runs in place.
    if (!qApp || QThread::currentThread() == qApp->thread()) {
        f();
        return;
    }
    QMetaObject::invokeMethod(qApp, std::forward<F>(f), Qt::BlockingQueuedConnection);
}

} // namespace

QString QtPrompt::DisplayText(std::string_view text) {
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Pairs go first: replacing a lone "\r" first would turn "a\r\nb" into two breaks, while this
    // order gives "a\nb".
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

int QtPrompt::Show(Ask ask, MessageKind kind, std::string_view text) {
    int answer = 0;
    const QString shown = DisplayText(text);
    OnGuiThread([&] {
        QMessageBox box(parent_);
        // Messages quote names from shared files: never let Qt read them as markup.
        box.setTextFormat(Qt::PlainText);
        box.setWindowTitle(QStringLiteral("Сальдор"));
        box.setText(shown);
        switch (kind) {
        // An Info message gets the information icon, an Info question the question icon.
        case MessageKind::Info: box.setIcon(ask == Ask::Message ? QMessageBox::Information : QMessageBox::Question); break;
        case MessageKind::Warning: box.setIcon(QMessageBox::Warning); break;
        case MessageKind::Error: box.setIcon(QMessageBox::Critical); break;
        }
        QPushButton* accept = nullptr;
        switch (ask) {
        case Ask::Message:
            accept = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            break;
        case Ask::OkCancel:
            accept = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            // Escape and closing the window go to the rejecting button, so they never count as the
            // accepting answer.
            box.setEscapeButton(box.addButton(T("Скасувати", "Отмена"), QMessageBox::RejectRole));
            break;
        case Ask::YesNo:
            accept = box.addButton(T("Так", "Да"), QMessageBox::YesRole);
            box.setEscapeButton(box.addButton(T("Ні", "Нет"), QMessageBox::NoRole));
            break;
        }
        box.setDefaultButton(accept);
        box.exec();
        // Only a click on `accept` gives 1; the reject button, Escape and closing give 0.
        answer = box.clickedButton() == accept ? 1 : 0;
    });
    return answer;
}

int QtPrompt::YesNoCancel(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Сальдор"), text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(T("Так", "Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(T("Ні", "Нет"), QMessageBox::NoRole);
    box.setEscapeButton(box.addButton(T("Скасувати", "Отмена"), QMessageBox::RejectRole));
    box.setDefaultButton(yes);
    box.exec();
    // Escape and closing click the cancel button, so they give -1, not 0.
    return box.clickedButton() == yes ? 1 : box.clickedButton() == no ? 0 : -1;
}

bool QtPrompt::AskYesNo(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Сальдор"), text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(T("Так", "Да"), QMessageBox::YesRole);
    box.setEscapeButton(box.addButton(T("Ні", "Нет"), QMessageBox::NoRole));
    box.setDefaultButton(yes);
    box.exec();
    // Escape and closing answer no.
    return box.clickedButton() == yes;
}

void QtPrompt::Message(MessageKind kind, std::string_view text) { Show(Ask::Message, kind, text); }
// Questions use the Info kind, so they show the question icon.
bool QtPrompt::OkCancel(std::string_view text) { return Show(Ask::OkCancel, MessageKind::Info, text) == 1; }
bool QtPrompt::YesNo(std::string_view text) { return Show(Ask::YesNo, MessageKind::Info, text) == 1; }

std::optional<std::string> QtPrompt::AskValue(std::string_view question, std::string_view defaultValue) {
    std::optional<std::string> result;
    const QString q = DisplayText(question);
    // Unlike the question, the default value is not passed through DisplayText.
    const QString d = QString::fromUtf8(defaultValue.data(), static_cast<qsizetype>(defaultValue.size()));
    OnGuiThread([&] {
        TFZapros dialog(parent_);
        dialog.askText(q, d);
        // Rejecting the dialog leaves `result` empty; an accepted empty field gives an empty
        // string, not nullopt.
        if (dialog.exec() == QDialog::Accepted) result = dialog.text().toStdString();
    });
    return result;
}

} // namespace srw::ui
