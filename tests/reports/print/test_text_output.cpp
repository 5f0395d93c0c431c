// Where text output goes: files through a temporary beside them, printers
// only through a queue or a device, never a plain file by a device name.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

#include "reports/print/PrintTestKit.h"
#include "reports/print/TextOutput.h"
#include "storage/common/UserPrompt.h"

namespace srw {
namespace {

using test::PrintTempDir;
using test::RenderWith;
using test::TextSettings;

PageModel ThreePages(const PrintSettings& s) {
    // Six lines make three pages with the two-line sheets the tests use.
    return RenderWith(s, [](PrintJob& job) {
        for (int i = 1; i <= 6; ++i) {
            job.AddCell("L" + std::to_string(i), 0, false, CellAlign::Left);
            job.NewLine();
        }
    });
}

TEST(TextOutput, FileIsReplacedWhole) {
    PrintTempDir dir;
    // Because the old file is longer, any leftover tail would show if the file were only
    // overwritten in place.
    dir.write("out.prn", std::string(5000, 'o'));  // longer than the printout
    const PrintSettings s = TextSettings(2);
    const PageModel m = ThreePages(s);
    const TextPrintReport r = PrintTextPages(m, s, 1, 3, dir.file("out.prn"), nullptr);
    ASSERT_TRUE(r.result.ok()) << r.result.message();
    EXPECT_EQ(r.pagesWritten, 3);
    EXPECT_EQ(dir.read("out.prn"), TextPagesBytes(m, s, 1, 3));
    // Only out.prn is left, so the temporary file beside it is gone.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"out.prn"});
}

TEST(TextOutput, CancelAtTheSheetPromptLeavesTheOldFile) {
    PrintTempDir dir;
    dir.write("out.prn", "OLD");
    PrintSettings s = TextSettings(2);
    s.askEachSheet = true;
    ScriptedPrompt no(false);
    const TextPrintReport r = PrintTextPages(ThreePages(s), s, 1, 3, dir.file("out.prn"), &no);
    EXPECT_TRUE(r.cancelled);
    // The prompt comes before sheet 1, so the "no" answer stops the job before anything replaces
    // the file.
    EXPECT_EQ(no.questions(), 1);  // asked before the first sheet already
    EXPECT_EQ(no.last(), SheetPrompt(1, Lang::Russian));
    EXPECT_EQ(dir.read("out.prn"), "OLD");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"out.prn"});
}

TEST(TextOutput, SheetPromptTexts) {
    EXPECT_EQ(SheetPrompt(2, Lang::Russian),
              "Вставьте страницу 2 и нажмите OK для продолжения печати.\r\nДля остановки печати нажмите Cancel");
    EXPECT_EQ(SheetPrompt(3, Lang::Ukrainian),
              "Вкладіть сторінку 3 та натисніть OK для продовження друку.\r\nДля зупинки друку натисніть Cancel");
}

TEST(TextOutput, RangeAndSheetQuestions) {
    PrintSettings s = TextSettings(2);
    s.askEachSheet = true;
    const PageModel m = ThreePages(s);
    // This destination collects the bytes in memory and always reports success.
    struct Sink : TextDestination {
        std::string bytes;
        bool Write(std::string_view b) override { bytes += b; return true; }
        Result Finish() override { return Result::Ok(); }
        void Abort() override {}
    } sink;
    ScriptedPrompt yes(true);
    // The range 2 to 9 is limited to the last page, 3, so two pages are written and two questions
    // asked.
    const TextPrintReport r = WriteTextPages(m, s, 2, 9, &yes, sink);
    EXPECT_EQ(r.pagesWritten, 2);
    EXPECT_EQ(yes.questions(), 2);
    EXPECT_EQ(sink.bytes, "L3\r\nL4\r\n\r\n\r\n\r\nL5\r\nL6\r\n\r\n\r\n\r\n");
}

TEST(TextOutput, DeviceNameNeverOpensAPlainFile) {
    PrintTempDir dir;
    dir.write("SHETW26.DBF", "table");
    PrintSettings s = TextSettings();
    s.output = PrintOutput::Device;
    const PageModel m = ThreePages(s);
    // The cases are a regular file, a device that does not exist, a name with shell characters,
    // and a name that looks like an option. Each must fail with a message.
    for (const std::string& name : {dir.file("SHETW26.DBF"), std::string("/dev/") + "no-such-device",
                                    std::string("q; rm -rf x"), std::string("-d")}) {
        s.deviceName = name;
        const TextPrintReport r = PrintTextPages(m, s, 1, 3, {}, nullptr);
        EXPECT_FALSE(r.result.ok()) << name;
        EXPECT_FALSE(r.result.message().empty());
    }
    // The regular file named as the device is left untouched.
    EXPECT_EQ(dir.read("SHETW26.DBF"), "table");
    s.deviceName = "/dev/null";
    EXPECT_TRUE(PrintTextPages(m, s, 1, 3, {}, nullptr).result.ok());
}

// A stand-in for the spooler's lp on PATH records its arguments and input.
class FakeLp : public ::testing::Test {
protected:
    void SetUp() override {
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        // The script stands in for lp on PATH. It writes each argument on its own line to "args"
        // and its standard input to "data".
        dir_.write("lp", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + dir_.file("args") + "\"\ncat > \"" +
                             dir_.file("data") + "\"\n");
        // The script must be executable to be found and run through PATH.
        chmod(dir_.file("lp").c_str(), 0755);
        // The test directory is put ahead of the old PATH so that this lp is found first.
        setenv("PATH", (dir_.str() + ":" + oldPath_).c_str(), 1);
    }
    // Restores the PATH saved in SetUp, so later tests use the real lookup.
    void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }
    PrintTempDir dir_;
    std::string oldPath_;
};

TEST_F(FakeLp, QueueGetsRawBytesThroughLp) {
    PrintSettings s = TextSettings(2);
    s.output = PrintOutput::Device;
    s.compressed = true;
    const PageModel m = ThreePages(s);
    // A named queue gets "-o raw -d <name>". "prn" gets only "-o raw", which leaves the choice of
    // queue to lp.
    const std::pair<std::string, std::string> cases[] = {{"Office_Epson", "-o\nraw\n-d\nOffice_Epson\n"},
                                                         {"prn", "-o\nraw\n"}};
    for (const auto& [name, args] : cases) {
        s.deviceName = name;
        const TextPrintReport r = PrintTextPages(m, s, 1, 3, {}, nullptr);
        ASSERT_TRUE(r.result.ok()) << r.result.message();
        EXPECT_EQ(dir_.read("args"), args);
        // Compressed print is on, so the data starts with the escape code, exactly as
        // TextPagesBytes produces it.
        EXPECT_EQ(dir_.read("data"), TextPagesBytes(m, s, 1, 3));
    }
}

} // namespace
} // namespace srw
