/*
 * Sends the pages of text output to a file, a local printer device or an lp print queue, converted
 * to the configured code page. PrintTextPages chooses and opens a destination, and WriteTextPages
 * turns each page into bytes with PageBytes and writes them. The destination is then finished, or
 * aborted when the write fails or a file print is cancelled. Each destination is closed by exactly
 * one of Finish or Abort, and its destructor aborts one that was never finished, so a half-written
 * file or an unfinished lp job is discarded.
 */
#include "reports/print/TextOutput.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "storage/common/CodePage.h"
#include "storage/common/TextUtil.h"

extern char** environ;

namespace srw {

namespace {

std::string Msg(Lang lang, std::string_view uk, std::string_view ru, std::string_view detail = {}) {
    // The message is in Ukrainian or Russian by the language, with the detail appended after a
    // colon when it is given.
    std::string m(Pick(lang, uk, ru));
    if (!detail.empty()) m += ": " + std::string(detail);
    return m;
}

// Writes all of `bytes`, retrying short writes. A reader that went away
// (the spooler died) must give an error here, not kill the program with
// SIGPIPE, so the signal is blocked for this thread while writing and a
// pending one is consumed.
bool WriteAll(int fd, std::string_view bytes) {
    sigset_t pipeSet, old;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
    bool ok = true;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // A write interrupted by a signal is retried. A write of zero bytes counts as a failure,
        // so the loop cannot spin without making progress.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    // The failed write left a SIGPIPE pending while it was blocked. Waiting on it with a zero
    // timeout removes it, so restoring the old mask does not deliver it.
    if (!ok && errno == EPIPE) {
        const timespec zero{0, 0};
        sigtimedwait(&pipeSet, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return ok;
}

class FileDestination final : public TextDestination {
public:
    FileDestination(std::string path, std::string temp, int fd, Lang lang)
        : path_(std::move(path)), temp_(std::move(temp)), fd_(fd), lang_(lang) {}
    ~FileDestination() override { Abort(); }
    bool Write(std::string_view bytes) override { return fd_ >= 0 && WriteAll(fd_, bytes); }
    Result Finish() override {
        // A second Finish gets this error, because the first one set fd_ to -1.
        if (fd_ < 0) return Result::Fail(Msg(lang_, "файл уже закрито", "файл уже закрыт"));
        // Bytes go to a temporary file beside the target, which replaces the target only after
        // fsync and close succeed. The target is therefore never left half-written. On any failure
        // the temporary file is removed.
        const bool synced = ::fsync(fd_) == 0;
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        if (!synced || !closed || std::rename(temp_.c_str(), path_.c_str()) != 0) {
            const std::string why = std::strerror(errno);
            ::unlink(temp_.c_str());
            return Result::Fail(Msg(lang_, "не вдалося записати файл", "не удалось записать файл", path_ + " (" + why + ")"));
        }
        return Result::Ok();
    }
    void Abort() override {
        if (fd_ < 0) return;
        ::close(fd_);
        fd_ = -1;
        ::unlink(temp_.c_str());
    }

private:
    std::string path_, temp_;
    int fd_;
    Lang lang_;
};

class DeviceDestination final : public TextDestination {
public:
    explicit DeviceDestination(int fd) : fd_(fd) {}
    ~DeviceDestination() override { Abort(); }
    bool Write(std::string_view bytes) override { return fd_ >= 0 && WriteAll(fd_, bytes); }
    Result Finish() override {
        // Finishing only closes the device, and it always reports success.
        Abort();
        return Result::Ok();
    }
    void Abort() override {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// "lp -o raw [-d QUEUE]" reading the printout from a pipe. The queue name
// goes to lp as one argument of its own; no shell is involved.
class QueueDestination final : public TextDestination {
public:
    QueueDestination(pid_t pid, int fd, Lang lang) : pid_(pid), fd_(fd), lang_(lang) {}
    ~QueueDestination() override { Abort(); }
    bool Write(std::string_view bytes) override { return fd_ >= 0 && WriteAll(fd_, bytes); }
    Result Finish() override {
        // Closing the pipe gives lp end of input, which is when it submits the job. Its exit
        // status then decides the result.
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        const int status = Wait();
        if (status == 0) return Result::Ok();
        return Result::Fail(Msg(lang_, "помилка передачі на принтер (lp)", "ошибка передачи на принтер (lp)",
                                std::to_string(status)));
    }
    void Abort() override {
        // lp is killed only while the pipe is still open, that is, before it has seen end of
        // input, so a partial job is never submitted. After Finish, pid_ is -1 and Abort does
        // nothing.
        if (pid_ > 0 && fd_ >= 0) ::kill(pid_, SIGTERM);  // lp submits only at end of input
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        Wait();
    }

private:
    int Wait() {
        if (pid_ <= 0) return -1;
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        // A normal exit returns its exit code, and death by a signal returns 128 plus the signal
        // number, so SIGTERM gives 143. pid_ is reset so the child is reaped only once.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }
    pid_t pid_;
    int fd_;
    Lang lang_;
};

std::unique_ptr<TextDestination> SpawnLp(const std::string& queue, Lang lang, std::string* error) {
    int fds[2];
    // O_CLOEXEC keeps lp from inheriting the write end. If it inherited it, lp would never see end
    // of input. The read end reaches lp only through the dup2 onto standard input.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        if (error) *error = Msg(lang, "не вдалося запустити lp", "не удалось запустить lp", std::strerror(errno));
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    std::vector<std::string> args = {"lp", "-o", "raw"};
    if (!queue.empty()) {
        args.push_back("-d");
        args.push_back(queue);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp searches PATH for lp. It returns its error code rather than setting errno,
    // which is why rc is passed to strerror below.
    const int rc = posix_spawnp(&pid, "lp", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (rc != 0) {
        ::close(fds[1]);
        if (error) *error = Msg(lang, "не вдалося запустити lp", "не удалось запустить lp", std::strerror(rc));
        return nullptr;
    }
    return std::make_unique<QueueDestination>(pid, fds[1], lang);
}

bool ValidQueueName(const std::string& name) {
    // A leading '-' is refused so that lp cannot take the name as an option. Only ASCII letters,
    // digits, '_', '-' and '.' are accepted.
    if (name.empty() || name.size() > 127 || name[0] == '-') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.';
    });
}

std::string Convert(const std::string& utf8, TextCodePage page) {
    switch (page) {
    case TextCodePage::Dos: return Utf8ToDos(utf8);
    case TextCodePage::Windows: return Utf8ToWin1251(utf8);
    case TextCodePage::Utf8: break;
    }
    return utf8;
}

} // namespace

std::unique_ptr<TextDestination> OpenTextFile(const std::string& path, Lang lang, std::string* error) {
    // mkstemp creates the temporary file in the target's directory, so the later rename stays on
    // one file system.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        if (error) *error = Msg(lang, "не вдалося створити файл", "не удалось создать файл", path + " (" + std::strerror(errno) + ")");
        return nullptr;
    }
    ::fchmod(fd, 0644);
    return std::make_unique<FileDestination>(path, std::move(temp), fd, lang);
}

std::unique_ptr<TextDestination> OpenTextDevice(const std::string& rawName, Lang lang, std::string* error) {
    const std::string name = TrimBoth(rawName);
    const std::string upper = UpperUtf8(name);
    // PRN means lp's default queue.
    if (upper == "PRN") return SpawnLp({}, lang, error);
    std::string device;
    // The names LPT1 to LPT9, in any case, map to /dev/lp0 to /dev/lp8. A "/dev/" path is kept
    // exactly as given.
    if (upper.size() == 4 && upper.starts_with("LPT") && upper[3] >= '1' && upper[3] <= '9')
        device = "/dev/lp" + std::to_string(upper[3] - '1');
    else if (name.starts_with("/dev/"))
        device = name;
    if (device.empty()) {
        // Any other name is tried as a queue name, and one that fails the check is refused.
        if (ValidQueueName(name)) return SpawnLp(name, lang, error);
        if (error) *error = Msg(lang, "невідоме ім'я принтера", "неизвестное имя принтера", name);
        return nullptr;
    }
    // Only a device or a pipe: a regular file named here by mistake must
    // never be opened, let alone truncated.
    struct stat st {};
    if (::stat(device.c_str(), &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        if (error) *error = Msg(lang, "це не пристрій друку", "это не устройство печати", device);
        return nullptr;
    }
    // The device is opened without O_CREAT or O_TRUNC, so even this open could not create or empty
    // a file.
    const int fd = ::open(device.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = Msg(lang, "не вдалося відкрити принтер", "не удалось открыть принтер", device + " (" + std::strerror(errno) + ")");
        return nullptr;
    }
    return std::make_unique<DeviceDestination>(fd);
}

std::string SheetPrompt(int page, Lang lang) {
    if (lang == Lang::Ukrainian)
        return "Вкладіть сторінку " + std::to_string(page) + " та натисніть OK для продовження друку.\r\n" +
               "Для зупинки друку натисніть Cancel";
    return "Вставьте страницу " + std::to_string(page) + " и нажмите OK для продолжения печати.\r\n" +
           "Для остановки печати нажмите Cancel";
}

namespace {

std::string PageBytes(const PageModel& model, const PrintSettings& s, int page, bool first) {
    std::string bytes;
    // The escape code is sent only before the first page of the range, as raw bytes that bypass
    // the code-page conversion.
    if (first && s.compressed) bytes += DecodeEscapeCode(s.escapeCode);
    std::string text = model.PageAt(page).text;
    // The extra form feed goes after the model's last page, not after the last page of the range.
    // It is skipped when every page already ends with one.
    if (page == model.PageCount() && s.formFeedAtEnd && !s.formFeedPerPage) text += "\f\r\n";
    text += s.formFeedPerPage ? "\f\r\n" : "\r\n\r\n\r\n";
    bytes += Convert(text, s.codePage);
    return bytes;
}

} // namespace

TextPrintReport WriteTextPages(const PageModel& model, const PrintSettings& settings, int from, int to,
                               UserPrompt* prompt, TextDestination& out) {
    TextPrintReport report;
    from = std::max(from, 1);
    to = std::min(to, model.PageCount());
    for (int page = from; page <= to; ++page) {
        // The user is asked before every sheet, the first one included. With no prompt object the
        // pages are written without asking.
        if (settings.askEachSheet && prompt && !prompt->OkCancel(SheetPrompt(page, settings.lang))) {
            report.cancelled = true;
            break;
        }
        if (!out.Write(PageBytes(model, settings, page, page == from))) {
            // errno still holds the error of the failed write.
            report.result = Result::Fail(Msg(settings.lang, "помилка запису на принтер", "ошибка записи на принтер",
                                             std::strerror(errno)));
            break;
        }
        ++report.pagesWritten;
    }
    return report;
}

std::string TextPagesBytes(const PageModel& model, const PrintSettings& settings, int from, int to) {
    std::string bytes;
    from = std::max(from, 1);
    to = std::min(to, model.PageCount());
    // These are the same bytes WriteTextPages would send, with no prompting and no destination.
    for (int page = from; page <= to; ++page) bytes += PageBytes(model, settings, page, page == from);
    return bytes;
}

TextPrintReport PrintTextPages(const PageModel& model, const PrintSettings& settings, int from, int to,
                               const std::string& filePath, UserPrompt* prompt) {
    TextPrintReport report;
    std::string error;
    std::unique_ptr<TextDestination> out;
    // Graphic output, or file output with no path, leaves out empty, so this function reports an
    // error.
    if (settings.output == PrintOutput::Device)
        out = OpenTextDevice(settings.deviceName, settings.lang, &error);
    else if (settings.output == PrintOutput::File && !filePath.empty())
        out = OpenTextFile(filePath, settings.lang, &error);
    else
        error = Msg(settings.lang, "не вказано, куди друкувати", "не указано, куда печатать");
    if (!out) {
        report.result = Result::Fail(error);
        return report;
    }
    report = WriteTextPages(model, settings, from, to, prompt, *out);
    const bool file = settings.output == PrintOutput::File;
    // A failed write, or a cancelled file, is discarded, and a cancelled file then reports no
    // pages written. A cancelled device or queue print is still finished, so the sheets already
    // sent are printed.
    if (!report.result.ok() || (report.cancelled && file)) {
        out->Abort();
        if (report.cancelled && file) report.pagesWritten = 0;
        return report;
    }
    report.result = out->Finish();
    return report;
}

} // namespace srw
