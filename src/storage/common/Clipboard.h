#pragma once
// The system clipboard as the core sees it: plain UTF-8 text. Windows use
// QClipboard; srwcli writes what would be copied to stdout.

#include <string>
#include <string_view>

namespace srw {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void SetText(std::string_view text) = 0;
    virtual std::string Text() const = 0;
};

// Keeps the text in memory; for tests and headless runs.
class MemoryClipboard final : public Clipboard {
public:
    void SetText(std::string_view text) override { text_ = text; }
    std::string Text() const override { return text_; }

private:
    std::string text_;
};

} // namespace srw
