#pragma once
// Text output: the bytes that go to a matrix printer or a text file.
//
// Byte layout of one printout of pages [from, to]:
//   - when compressed print is on, the decoded escape code ("#27#15" gives
//     ESC SI) comes first, once;
//   - each page: its text from the PageModel (CR LF line ends, top margin
//     lines, left margin blanks), then the page end: form feed + CR LF when
//     "form feed per page" is on, else three CR LF;
//   - when "form feed at the end" is on (and per-page form feeds are off) the
//     last page of the report gets form feed + CR LF before its page end;
//   - text is converted from UTF-8 to the DOS page (prnOEM 0) or to
//     Windows-1251 (prnOEM 1), or left UTF-8 where the caller asks
//     (`TextCodePage::Utf8`); escape and control bytes pass unchanged.
//
// Where the bytes go. Output kind 1 writes to a printer only: a CUPS queue
// named by the device name, fed by "lp -d QUEUE -o raw" started from an
// argument vector (no shell ever sees the name; "PRN" is the default queue),
// or a character device under /dev ("LPT1" is /dev/lp0). A name that is
// neither is refused, so that a typo can never truncate a data file. Output
// kind 2 writes a file that the user chose in the save dialog (which has
// already confirmed an overwrite): the bytes go to a temporary file beside it
// that is renamed over the target only when the job finishes, so a cancel or
// a failure leaves the old file, or none, never half a printout. Every
// handle belongs to one job and is closed when it ends.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "reports/print/PageModel.h"
#include "reports/print/PrintSettings.h"
#include "storage/common/Result.h"
#include "storage/common/UserPrompt.h"

namespace srw {

// Where text output goes. Write returns false on an error; Finish completes
// the output (rename, queue submission); Abort drops what can be dropped.
class TextDestination {
public:
    virtual ~TextDestination() = default;
    virtual bool Write(std::string_view bytes) = 0;
    virtual Result Finish() = 0;
    virtual void Abort() = 0;
};

// A file written through a temporary beside it and renamed at Finish.
std::unique_ptr<TextDestination> OpenTextFile(const std::string& path, Lang lang, std::string* error);
// A printer: "PRN" (default CUPS queue), "LPTn" (/dev/lp<n-1>), a /dev path
// that is a character device or a pipe, or a CUPS queue name of letters,
// digits, '_', '-', '.'. Anything else is refused with a message.
std::unique_ptr<TextDestination> OpenTextDevice(const std::string& name, Lang lang, std::string* error);

struct TextPrintReport {
    int pagesWritten = 0;
    bool cancelled = false;  // the user stopped at a sheet prompt
    Result result;           // the first write or finish failure
};

// The sheet prompt before page `page` ("Вставьте страницу ...").
std::string SheetPrompt(int page, Lang lang);

// Writes pages [from, to] (clamped to the model) of a text model to `out`.
// With `askEachSheet` the prompt is asked before every page, the first one
// included; Cancel stops. Does not Finish or Abort `out`.
TextPrintReport WriteTextPages(const PageModel& model, const PrintSettings& settings, int from, int to,
                               UserPrompt* prompt, TextDestination& out);

// The bytes of WriteTextPages without asking, for tests and srwcli.
std::string TextPagesBytes(const PageModel& model, const PrintSettings& settings, int from, int to);

// Prints pages [from, to] to the output of the settings (kind 1: the device
// name; kind 2: `filePath`). A cancelled file output leaves no file; a
// cancelled device output submits the sheets already confirmed.
TextPrintReport PrintTextPages(const PageModel& model, const PrintSettings& settings, int from, int to,
                               const std::string& filePath, UserPrompt* prompt);

} // namespace srw
