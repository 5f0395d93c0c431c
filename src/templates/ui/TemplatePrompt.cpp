/*
 * Implements the template prompt's messages and questions as modal Qt dialogs parented to the
 * stored widget. Every template text passes through Text, which reads it as UTF-8 and turns CR LF
 * and lone CR into LF. Message boxes show that text as plain text, so template data is never read
 * as markup. AskValue returns nullopt only when the input dialog is cancelled, so a caller can
 * tell a cancel from an accepted empty answer.
 */
#include "templates/ui/TemplatePrompt.h"

#include <QInputDialog>
#include <QMessageBox>

#include "storage/ui/UiText.h"

namespace srw::ui {

namespace {

QString Text(std::string_view s) {
    QString t = QString::fromUtf8(s.data(), static_cast<int>(s.size()));
    // CR LF must be replaced before lone CR; in the other order "a\r\nb" would become "a\n\nb"
    // instead of "a\nb".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Texts of templates carry data (names, answers): they are shown as plain
// text, never read as markup.
QMessageBox::StandardButton Show(QWidget* parent, QMessageBox::Icon icon, const QString& caption, std::string_view text,
                                 QMessageBox::StandardButtons buttons) {
    // The box lives on the stack and exec() blocks until a button is pressed; its int result is
    // cast back to the pressed standard button.
    QMessageBox box(icon, caption, Text(text), buttons, parent);
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void TemplatePrompt::Message(MessageKind kind, std::string_view text) {
    const QString caption = T("Сальдор", "Сальдор");
    // Any kind other than Error or Warning gets the information icon.
    const QMessageBox::Icon icon = kind == MessageKind::Error     ? QMessageBox::Critical
                                   : kind == MessageKind::Warning ? QMessageBox::Warning
                                                                  : QMessageBox::Information;
    Show(parent_, icon, caption, text, QMessageBox::Ok);
}

bool TemplatePrompt::OkCancel(std::string_view text) {
    // True only when Ok is the button returned; every other result gives false.
    return Show(parent_, QMessageBox::Question, T("Запит", "Запрос"), text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

bool TemplatePrompt::YesNo(std::string_view text) {
    return Show(parent_, QMessageBox::Question, T("Запит", "Запрос"), text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

std::optional<std::string> TemplatePrompt::AskValue(std::string_view question, std::string_view defaultValue) {
    bool ok = false;
    const QString answer = QInputDialog::getText(parent_, T("Запит", "Запрос"), Text(question), QLineEdit::Normal,
                                                 Text(defaultValue), &ok);
    // An accepted empty answer gives an empty string, not nullopt.
    if (!ok) return std::nullopt;
    // toStdString hands the answer back as UTF-8, the same encoding Text expects on the way in.
    return answer.toStdString();
}

} // namespace srw::ui
