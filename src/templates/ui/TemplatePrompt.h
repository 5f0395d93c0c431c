#pragma once
// Messages and questions of a template run as small dialogs: message boxes,
// and one input box per question (caption "Запрос"), until the parameter
// dialog asks them all at once.

#include <QPointer>
#include <QWidget>

#include "storage/common/UserPrompt.h"

namespace srw::ui {

class TemplatePrompt final : public UserPrompt {
public:
    explicit TemplatePrompt(QWidget* parent) : parent_(parent) {}
    void Message(MessageKind kind, std::string_view text) override;
    bool OkCancel(std::string_view text) override;
    bool YesNo(std::string_view text) override;
    std::optional<std::string> AskValue(std::string_view question, std::string_view defaultValue) override;
    bool Interactive() const override { return true; }

private:
    QPointer<QWidget> parent_;
};

} // namespace srw::ui
