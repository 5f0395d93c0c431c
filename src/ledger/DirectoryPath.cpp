/*
 * Turns registry path texts into files and backs the "|S" sequence search. ResolveTablePath hands
 * a non-blank text to ExpandName, which calls back into a SequenceSource. FolderSequenceSource
 * answers either by scanning a folder with a case-blind glob or by drawing the next counter value.
 * FindExisting clears lastError_ first, while NextValue only sets it on failure.
 */
#include "ledger/DirectoryPath.h"

#include <dirent.h>

#include <algorithm>
#include <vector>

#include "storage/PathResolver.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

bool IsAbsoluteName(std::string_view name) { return !name.empty() && (name[0] == '/' || name[0] == '\\'); }

// After a mismatch following a "*", the star absorbs one more character and matching resumes. For
// example, "A*C" against "ABBC": the star at 1 absorbs both B's until C matches.
bool MatchFrom(std::string_view p, std::string_view n) {
    // Iterative glob with one backtrack point: linear enough for file names.
    std::size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = ni;
        } else if (pi < p.size() && p[pi] == n[ni]) {
            ++pi;
            ++ni;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

} // namespace

bool WildcardMatches(std::string_view pattern, std::string_view name) {
    return MatchFrom(UpperUtf8(pattern), UpperUtf8(name));
}

std::optional<std::string> ResolveTablePath(std::string_view pathText, int year, int month,
                                            SequenceSource* sequences) {
    if (TrimBoth(pathText).empty()) return std::nullopt;
    return ExpandName(pathText, year, month, sequences);
}

std::optional<std::string> TableFileInFolder(std::string_view name, const std::string& currentFolder) {
    if (name.empty()) return std::nullopt;
    // A leading "/" or "\\" skips currentFolder but still goes through PathResolver::Resolve.
    if (IsAbsoluteName(name)) return PathResolver::Resolve(name);
    return PathResolver::Join(currentFolder, name);
}

std::optional<std::string> FolderSequenceSource::FindExisting(const std::string& folder, const std::string& pattern) {
    lastError_.clear();
    // An empty folder means the current folder, or "." when that is empty too.
    std::optional<std::string> dir = folder.empty() ? std::optional<std::string>(currentFolder_.empty() ? "." : currentFolder_)
                                                    : TableFileInFolder(folder, currentFolder_);
    if (!dir) {
        lastError_ = std::string(Pick(lang_, "неприпустима папка: ", "недопустимая папка: ")) + folder;
        return std::nullopt;
    }
    std::vector<std::string> found;
    // A folder that cannot be opened counts as no match, not as an error, so lastError_ stays
    // empty.
    if (DIR* d = ::opendir(dir->c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string_view n(e->d_name);
            if (n != "." && n != ".." && WildcardMatches(pattern, n)) found.emplace_back(n);
        }
        ::closedir(d);
    }
    if (found.empty()) return std::nullopt;
    // Sorting by upper-cased name makes the pick independent of readdir order.
    std::sort(found.begin(), found.end(),
              [](const std::string& a, const std::string& b) { return UpperUtf8(a) < UpperUtf8(b); });
    return found.front();
}

std::optional<long long> FolderSequenceSource::NextValue(const std::string& name, long long initial) {
    if (!drawNew_) {
        lastError_ = std::string(Pick(lang_, "не знайдено файл за шаблоном лічильника ", "не найден файл по шаблону счетчика ")) + name;
        return std::nullopt;
    }
    if (!counter_) {
        lastError_ = std::string(Pick(lang_, "недоступний лічильник ", "недоступен счетчик ")) + name;
        return std::nullopt;
    }
    auto value = counter_(name, initial);
    if (!value) lastError_ = std::string(Pick(lang_, "помилка лічильника ", "ошибка счетчика ")) + name;
    return value;
}

} // namespace srw
