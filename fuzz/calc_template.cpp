// Template text in, pages out: a template loaded, prepared and printed into
// a sink that keeps nothing. Whatever the text, the run must end without
// a crash, a hang or undefined behaviour. Files stay out of reach: no
// folders are given, so "$INCLUDE", "@SUBST" and "@PICTURE" are refused and
// counters and banks find nothing.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "storage/common/PrintSink.h"
#include "templates/RepResolver.h"
#include "templates/TRep.h"

namespace {

class NullSink final : public srw::PrintSink {
public:
    bool BeginJob(std::string_view) override { return true; }
    void AddCell(std::string_view, int, bool, srw::CellAlign) override {}
    void NewLine() override {}
    void NewPage() override {}
    bool EndJob() override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 8192) return 0;
    srw::RepContext c;
    c.format.decimals = 2;
    c.format.roundStep = 0.01;
    c.year = 2004;
    c.month = 5;
    c.day = 15;
    c.dataFolder = "/nonexistent-srw-fuzz/";
    c.currentFolder = "/nonexistent-srw-fuzz/";
    srw::TRep rep(c);
    srw::RepResolver names(rep, nullptr);
    rep.SetResolver(&names);
    rep.LoadTemplateText(std::string_view(reinterpret_cast<const char*>(data), size));
    rep.Prepare();
    NullSink sink;
    rep.Print(sink);
    return 0;
}
