/*
 * Keeps the command registry that SRW_CLI_COMMAND fills during static initialisation, splits each
 * command's words into "--" options and positional words, and turns numbers and texts into
 * tab-separated cells. Registration only inserts, in name order. All() and Find() read the same
 * list once main runs.
 */
#include "CliCommand.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace srw::cli {

namespace {
// A function-local static is built on its first call, so registrations from other files' static
// initialisers find it constructed whatever order those files are initialised in.
std::vector<Command>& Commands() {
    static std::vector<Command> commands;
    return commands;
}
} // namespace

bool Registry::Add(const Command& command) {
    auto& all = Commands();
    // lower_bound keeps the list sorted by name, so All() lists commands alphabetically. A
    // repeated name goes in ahead of its earlier equal, and Find's linear scan then returns the
    // later one.
    auto at = std::lower_bound(all.begin(), all.end(), command,
                               [](const Command& a, const Command& b) { return std::string(a.name) < b.name; });
    all.insert(at, command);
    return true;
}

const std::vector<Command>& Registry::All() { return Commands(); }

const Command* Registry::Find(const std::string& name) {
    for (const auto& c : Commands())
        if (name == c.name) return &c;
    return nullptr;
}

Args::Args(const std::vector<std::string>& args, std::set<std::string> valued, std::set<std::string> flags) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Only words longer than "--" are options. A bare "--" ends option parsing below, and a
        // single-dash word such as "-x" stays positional.
        if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            std::string name = a.substr(2);
            std::string inlineValue;
            bool hasInline = false;
            if (auto eq = name.find('='); eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name.resize(eq);
                hasInline = true;
            }
            if (valued.count(name)) {
                if (hasInline) {
                    values_.emplace(name, inlineValue);
                } else if (i + 1 < args.size()) {
                    values_.emplace(name, args[++i]);
                } else {
                    error_ = "option --" + name + " needs a value";
                    return;
                }
            } else if (flags.count(name) && !hasInline) {
                values_.emplace(name, "");
            } else {
                error_ = "unknown option --" + name;
                return;
            }
        } else if (a == "--") {
            for (++i; i < args.size(); ++i) positional_.push_back(args[i]);
        } else {
            positional_.push_back(a);
        }
    }
}

std::optional<std::string> Args::value(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> Args::values(const std::string& name) const {
    std::vector<std::string> out;
    // Repeats come back in command-line order, since a multimap inserts an equal key after the
    // existing ones.
    auto [b, e] = values_.equal_range(name);
    for (auto it = b; it != e; ++it) out.push_back(it->second);
    return out;
}

std::optional<int> Args::integer(const std::string& name, int lo, int hi) {
    auto v = value(name);
    if (!v) return std::nullopt;
    int n = 0;
    // from_chars accepts no leading space or "+", and p must reach the end, so "12x" fails, as
    // does a number too large for int. An absent option returns nullopt and sets no error.
    auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
    if (ec != std::errc() || p != v->data() + v->size() || n < lo || n > hi) {
        error_ = "--" + name + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
        return std::nullopt;
    }
    return n;
}

std::string TsvNumber(double value) {
    if (!std::isfinite(value)) return "0";
    // Example: 7214174.360000001 rounds to 7214174.36. The difference, near 1e-9, is within 1e-9 ×
    // 7214174.36 ≈ 0.007, so the cents are written. 0.125 lies 0.005 from 0.13 and stays 0.125.
    const double cents = std::round(value * 100) / 100;
    if (std::fabs(value - cents) <= 1e-9 * std::max(1.0, std::fabs(value))) value = cents;
    // -0.0 compares equal to 0, so assigning 0 replaces it with +0.
    if (value == 0) value = 0;  // no "-0"
    char buf[400];
    // Fixed format without a precision gives the shortest digits that read back. The largest
    // double has 309 integer digits, which fit in the 400 bytes.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

std::string TsvCell(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return text;
}

int UsageError(Context& ctx, const Command& command, const std::string& message) {
    ctx.err << "srwcli " << command.name << ": " << message << "\n"
            << "usage: srwcli " << command.name << " " << command.synopsis << "\n";
    return kExitUsage;
}

} // namespace srw::cli
