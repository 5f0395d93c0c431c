/*
 * Maps names spelled by the program onto real paths of a case-sensitive file system. Resolve
 * splits a name into parts and tries the exact spelling with one lstat. Failing that, it walks
 * part by part and asks a process-wide ListingCache for the real spelling of each part that does
 * not exist as given; after the first part that cannot be found, the remaining parts keep the
 * caller's spelling. The cache keeps one folded-name map per folder behind a mutex and lists a
 * folder again whenever a lookup misses or a cached spelling no longer exists. Join and
 * IsPlainName screen names taken from data.
 */
#include "storage/PathResolver.h"

#include <dirent.h>
#include <sys/stat.h>

#include <mutex>
#include <unordered_map>
#include <vector>

#include "storage/common/TextUtil.h"

namespace srw {

namespace {

std::string Fold(std::string_view name) {
    // Any byte of 0x80 or above sends the whole name to LowerUtf8; otherwise only A-Z are lowered,
    // e.g. "JURDEF.DBF" becomes "jurdef.dbf".
    for (unsigned char c : name)
        if (c >= 0x80) return LowerUtf8(name);
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool Exists(const std::string& path) {
    struct stat st;
    // lstat does not follow a symbolic link, so a link whose target is missing still counts as
    // existing.
    return ::lstat(path.c_str(), &st) == 0;
}

// Folded name -> real spelling, per folder.
class ListingCache {
public:
    std::optional<std::string> Find(const std::string& dir, const std::string& folded) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = dirs_.find(dir);
        if (it != dirs_.end()) {
            auto hit = it->second.find(folded);
            // A cached spelling whose file has vanished falls through to a fresh listing of the
            // folder.
            if (hit != it->second.end() && Exists(Child(dir, hit->second))) return hit->second;
        }
        // Not cached, stale, or not there when listed: list again.
        if (dirs_.size() > 512) dirs_.clear();
        // operator[] creates the entry when it is missing. Clearing it before listing means
        // removed files leave the map, and a folder that cannot be opened stays cached with no
        // names.
        auto& names = dirs_[dir];
        names.clear();
        // An empty folder stands for the current directory, matching the relative paths that Child
        // builds from "".
        if (DIR* d = ::opendir(dir.empty() ? "." : dir.c_str())) {
            while (dirent* e = ::readdir(d)) {
                std::string_view n(e->d_name);
                if (n == "." || n == "..") continue;
                // emplace never replaces an entry, so of "A.TXT" and "a.txt" in one folder, the
                // one readdir returns first is kept; readdir order is not sorted.
                names.emplace(Fold(n), std::string(n));  // first spelling wins
            }
            ::closedir(d);
        }
        auto hit = names.find(folded);
        if (hit == names.end()) return std::nullopt;
        return hit->second;
    }

    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        dirs_.clear();
    }

    static std::string Child(const std::string& dir, const std::string& name) {
        // For example, Child("", "x") is "x", Child("/", "x") is "/x" and Child("a", "x") is
        // "a/x".
        if (dir.empty()) return name;
        if (dir.back() == '/') return dir + name;
        return dir + "/" + name;
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> dirs_;
};

ListingCache& Cache() {
    static ListingCache cache;
    return cache;
}

// Splits at "\" and "/", dropping empty and "." parts; false on "..".
bool SplitParts(std::string_view name, std::vector<std::string>& parts) {
    // cur collects one part between separators, and flush hands it on; e.g. "FORM\\.\\docums.txt"
    // gives {"FORM", "docums.txt"} and "a//b" gives {"a", "b"}.
    std::string cur;
    auto flush = [&]() {
        if (cur == "..") return false;
        if (!cur.empty() && cur != ".") parts.push_back(cur);
        cur.clear();
        return true;
    };
    for (char c : name) {
        // A NUL byte would cut the path short once it is passed on through c_str().
        if (c == '\0') return false;
        if (c == '\\' || c == '/') {
            if (!flush()) return false;
        } else {
            cur.push_back(c);
        }
    }
    // The text after the last separator is still pending and is flushed here.
    return flush();
}

bool IsAbsolute(std::string_view name) {
    if (name.empty()) return false;
    // Only Join uses this test; Resolve treats only a leading separator as absolute.
    if (name[0] == '/' || name[0] == '\\') return true;
    // A drive letter: "C:..." cannot be meant relative to a folder.
    return name.size() >= 2 && name[1] == ':';
}

} // namespace

std::optional<std::string> PathResolver::Resolve(std::string_view name, Purpose purpose) {
    std::vector<std::string> parts;
    // The empty-parts test also covers an empty name, so name[0] below is always in range.
    if (!SplitParts(name, parts) || parts.empty()) return std::nullopt;
    const bool absolute = name[0] == '/' || name[0] == '\\';

    std::string dir = absolute ? "/" : "";
    std::string exact = dir;
    // Builds the normalised exact path, e.g. "FORM\\docums.txt" becomes "FORM/docums.txt".
    for (size_t i = 0; i < parts.size(); ++i) exact = ListingCache::Child(i == 0 ? dir : exact, parts[i]);
    // The common case: the program spells the name as the folder does.
    if (Exists(exact)) return exact;

    std::string path = dir;
    bool missing = false;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string next = ListingCache::Child(path, parts[i]);
        // A part that exists as spelled is used without a listing. Once one part is missing, the
        // parts after it are not looked up, because their folder cannot exist.
        if (!missing && !Exists(next)) {
            // `path` already carries the real spelling of every earlier part, so the listing is
            // taken from the folder that really exists.
            if (auto real = Cache().Find(path, Fold(parts[i]))) {
                next = ListingCache::Child(path, *real);
            } else {
                missing = true;
            }
        }
        path = std::move(next);
    }
    (void)purpose;  // a missing name keeps the caller's spelling either way
    return path;
}

std::optional<std::string> PathResolver::Join(std::string_view folder, std::string_view name, Purpose purpose) {
    // Rejecting absolute names keeps a name from data inside `folder`, e.g. "/etc/x" and "C:x"
    // both give nullopt.
    if (name.empty() || IsAbsolute(name)) return std::nullopt;
    std::vector<std::string> parts;
    // The parts are parsed here only to reject "..", NUL and names that are nothing but "." or
    // separators before joining; Resolve splits the joined text again.
    if (!SplitParts(name, parts) || parts.empty()) return std::nullopt;
    std::string joined(folder);
    // A separator is added only when the folder does not already end with one. An empty folder
    // leaves the name relative to the current directory.
    if (!joined.empty() && joined.back() != '/' && joined.back() != '\\') joined.push_back('/');
    joined.append(name);
    return Resolve(joined, purpose);
}

bool PathResolver::IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

// After this, the next lookup in any folder reads its listing afresh.
void PathResolver::ForgetCache() { Cache().Clear(); }

} // namespace srw
