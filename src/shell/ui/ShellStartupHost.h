#pragma once
// The start-up's view of the program: the settings holder (Options), the
// work log file and, in an interactive run, the main window. In an
// unattended run there is no window; nothing here then asks anything.

#include <QPointer>

#include <memory>
#include <string>

#include "shell/Startup.h"

namespace srw {
class Options;
class FileWorkLog;
}

namespace srw::ui {

class TFSR;

class ShellStartupHost final : public StartupHost {
public:
    ShellStartupHost(Options& options, Session& session, std::string currentFolder, TFSR* window);
    ~ShellStartupHost() override;

    Result ReadSettings(StartupSettings& out) override;
    Result PrepareDataFolder() override;
    bool AskWorkstationPassword() override;
    void PeriodChanged(const WorkingPeriod& period) override;
    void OpenStartupWindows() override;

    // What the settings holder said while reading ("ошибка при чтении
    // настроек!"); for the status line.
    const std::string& loadStatus() const { return loadStatus_; }

private:
    Options& options_;
    Session& session_;
    std::string folder_;
    QPointer<TFSR> window_;
    std::unique_ptr<FileWorkLog> log_;
    std::string loadStatus_;
    bool passwordConverted_ = false;
    bool periodGiven_ = false;  // the command line set the working period
};

} // namespace srw::ui
