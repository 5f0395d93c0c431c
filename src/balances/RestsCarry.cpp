// What a run of months remembers about the rests files it wrote; why it is
// safe to use is told in RestsCarry.h and AnRests.h.

#include "balances/RestsCarry.h"

#include <sys/stat.h>

namespace srw {

namespace {

// Folds a stat time into one count of nanoseconds: 2 s and 5 ns give 2000000005.
std::int64_t Ns(const struct timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace

std::optional<FileIdentity> FileIdentity::Of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{st.st_size, Ns(st.st_mtim), Ns(st.st_ctim), static_cast<std::uint64_t>(st.st_ino)};
}

RestsCarry::Entry* RestsCarry::Find(const std::string& path) {
    const auto it = entries_.find(path);
    return it == entries_.end() ? nullptr : &it->second;
}

RestsCarry::Entry& RestsCarry::Open(const std::string& path) { return entries_[path]; }

// Takes the body out of the run's total before emptying it, so bodyBytes_ stays the sum of all
// kept bodies.
void RestsCarry::DropBody(Entry& e) {
    bodyBytes_ -= e.body.size();
    e.body = {};
    e.width = 0;
}

void RestsCarry::KeepBody(Entry& e, const RestsFields& fields, std::size_t width, std::vector<std::uint8_t> body) {
    DropBody(e);
    // The check subtracts from the budget so it cannot overflow. A body that does not fit leaves
    // width 0, which ReadCarried takes as nothing kept.
    if (width == 0 || body.size() > kBodyBudget - bodyBytes_) return;
    bodyBytes_ += body.size();
    e.fields = fields;
    e.width = width;
    e.body = std::move(body);
}

// Only the month, identity and body go; stamps and pending stay, so Flush still writes them.
void RestsCarry::Forget(const std::string& path) {
    Entry* e = Find(path);
    if (!e) return;
    e->identity.reset();
    e->month = -1;
    DropBody(*e);
}

bool RestsCarry::Flush() {
    bool ok = true;
    // `ok` sits right of `&&` so one failed stamp file does not stop the rest being written.
    for (auto& [path, e] : entries_)
        if (e.pending) ok = WriteStamps(path, e.stamps) && ok;
    // Cleared even after a failure: that file's months then read as stale rather than being
    // retried.
    entries_.clear();
    bodyBytes_ = 0;
    return ok;
}

} // namespace srw
