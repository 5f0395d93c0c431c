#pragma once
// Messages and questions as message boxes in the interface language.
//
// The texts of the program write line breaks as "\r" (and "\r\n"); they are
// shown as line breaks. A call from a worker thread is carried over to the GUI
// thread and waits there for the answer, so core code can ask from anywhere.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "storage/common/UserPrompt.h"

namespace srw::ui {

class QtPrompt final : public UserPrompt {
public:
    explicit QtPrompt(QWidget* parent = nullptr) : parent_(parent) {}

    void Message(MessageKind kind, std::string_view text) override;
    bool OkCancel(std::string_view text) override;
    bool YesNo(std::string_view text) override;
    std::optional<std::string> AskValue(std::string_view question, std::string_view defaultValue) override;
    bool Interactive() const override { return true; }

    // A Yes/No/Cancel box with buttons in the interface language:
    // 1 yes, 0 no, -1 cancel.
    static int YesNoCancel(QWidget* parent, const QString& text);
    // A Yes/No box with buttons in the interface language.
    static bool AskYesNo(QWidget* parent, const QString& text);

    // "\r\n" and "\r" as line breaks.
    static QString DisplayText(std::string_view text);

private:
    enum class Ask { Message, OkCancel, YesNo };
    int Show(Ask ask, MessageKind kind, std::string_view text);

    QPointer<QWidget> parent_;
};

} // namespace srw::ui
