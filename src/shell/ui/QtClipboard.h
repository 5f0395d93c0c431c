#pragma once
// The system clipboard through QClipboard. Calls from a worker thread are
// carried over to the GUI thread, where the clipboard must be used.

#include "storage/common/Clipboard.h"

namespace srw::ui {

class QtClipboard final : public Clipboard {
public:
    void SetText(std::string_view text) override;
    std::string Text() const override;
};

} // namespace srw::ui
