/*
 * Shared helpers for the print tests. TextSettings gives file output with no margins and a chosen
 * number of lines per sheet. RenderWith runs a test body as one print job on fixed-pitch metrics
 * with a frozen clock and returns the page model. PrintTempDir makes a uniquely named folder under
 * the system temp directory and removes it, with all its contents, when destroyed.
 */
#pragma once
// Small helpers of the print tests: text settings without margins, reports
// written as lists of lines, a throw-away folder.

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "reports/print/PrintJob.h"
#include "reports/print/PrintSettings.h"

namespace srw::test {

// Text output on A4 portrait (80 characters), no margins, `lines` per sheet.
inline PrintSettings TextSettings(int lines = 60) {
    // Every field not set here keeps its PrintSettings default.
    PrintSettings s;
    s.output = PrintOutput::File;
    s.textLeftMargin = 0;
    s.textTopMargin = 0;
    s.linesPerSheet = lines;
    s.lang = Lang::Russian;
    return s;
}

inline PageModel RenderWith(const PrintSettings& s, const std::function<void(PrintJob&)>& body) {
    FixedPitchMetrics metrics;
    // The sink that Render hands in is cast to PrintJob so the body can use the job's positioning
    // calls; this relies on Render passing a PrintJob.
    return Render("t", [&](PrintSink& sink) {
        auto& job = static_cast<PrintJob&>(sink);
        // A fixed clock makes any printed date and time the same on every run.
        job.setClock([] { return std::string("01.02.2026 10:20:30"); });
        // BeginJob and EndJob wrap the body, so a test body issues only the calls it checks.
        job.BeginJob("t");
        body(job);
        job.EndJob();
    }, s, metrics);
}

inline std::string Spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

class PrintTempDir {
public:
    PrintTempDir() {
        std::random_device rd;
        // Two random numbers in the name keep concurrent runs apart. create_directories throws if
        // the folder cannot be made.
        path_ = std::filesystem::temp_directory_path() / ("srw_print_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~PrintTempDir() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        // Binary mode writes the bytes exactly as given, with no newline translation.
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The names come in the order the filesystem lists them.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path_)) out.push_back(e.path().filename().string());
        return out;
    }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

} // namespace srw::test
