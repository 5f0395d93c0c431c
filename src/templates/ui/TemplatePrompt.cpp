#include "templates/ui/TemplatePrompt.h"

#include <QInputDialog>
#include <QMessageBox>

#include "storage/ui/UiText.h"

namespace srw::ui {

namespace {

QString Text(std::string_view s) {
    QString t = QString::fromUtf8(s.data(), static_cast<int>(s.size()));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

} // namespace

void TemplatePrompt::Message(MessageKind kind, std::string_view text) {
    const QString caption = T("Сальдор", "Сальдор");
    if (kind == MessageKind::Error)
        QMessageBox::critical(parent_, caption, Text(text));
    else if (kind == MessageKind::Warning)
        QMessageBox::warning(parent_, caption, Text(text));
    else
        QMessageBox::information(parent_, caption, Text(text));
}

bool TemplatePrompt::OkCancel(std::string_view text) {
    return QMessageBox::question(parent_, T("Запит", "Запрос"), Text(text), QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

bool TemplatePrompt::YesNo(std::string_view text) {
    return QMessageBox::question(parent_, T("Запит", "Запрос"), Text(text), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

std::optional<std::string> TemplatePrompt::AskValue(std::string_view question, std::string_view defaultValue) {
    bool ok = false;
    const QString answer = QInputDialog::getText(parent_, T("Запит", "Запрос"), Text(question), QLineEdit::Normal,
                                                 Text(defaultValue), &ok);
    if (!ok) return std::nullopt;
    return answer.toStdString();
}

} // namespace srw::ui
