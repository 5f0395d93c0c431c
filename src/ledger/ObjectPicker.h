#pragma once
// The seam through which the ledger core asks a person to choose an object
// of a directory. The directory window implements it; without one (batch
// runs, tests) every question is answered with a cancel.

#include <optional>

#include "ledger/DirectoryEntry.h"

namespace srw {

class ObjectPicker {
public:
    virtual ~ObjectPicker() = default;
    // Shows the directory as a picker, positioned on object `proposed`
    // (0: the first row). The chosen object number, or nullopt on cancel.
    virtual std::optional<int> PickObject(const DirectoryEntry& entry, int proposed) = 0;
};

} // namespace srw
