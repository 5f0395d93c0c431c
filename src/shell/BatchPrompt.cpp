#include "shell/BatchPrompt.h"

namespace srw {

namespace {
// Message texts may carry "\r" line breaks meant for message boxes; on a
// terminal a bare CR would overwrite the line, so each becomes a newline.
std::string ForTerminal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
} // namespace

void BatchPrompt::Message(MessageKind kind, std::string_view text) {
    const char* tag = kind == MessageKind::Error ? "error: " : kind == MessageKind::Warning ? "warning: " : "";
    if (kind == MessageKind::Error) ++errors_;
    err_ << tag << ForTerminal(text) << "\n";
    err_.flush();
    if (echo_) echo_(kind, text);
}

bool BatchPrompt::Refuse(std::string_view text) {
    neededPerson_ = true;
    lastQuestion_ = text;
    err_ << "error: this needs an answer from a person, and the run is unattended: " << ForTerminal(text) << "\n";
    err_.flush();
    if (echo_) echo_(MessageKind::Error, text);
    return false;
}

bool BatchPrompt::OkCancel(std::string_view text) { return Refuse(text); }
bool BatchPrompt::YesNo(std::string_view text) { return Refuse(text); }

std::optional<std::string> BatchPrompt::AskValue(std::string_view question, std::string_view) {
    Refuse(question);
    return std::nullopt;
}

} // namespace srw
