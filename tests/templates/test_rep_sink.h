#pragma once
// A print sink that writes down what a template run draws, one short text
// per call, and a TRep set up the way the tests need it.

#include <sstream>
#include <string>
#include <vector>

#include "storage/common/PrintSink.h"
#include "templates/TRep.h"

namespace srw::testing {

class RecordingSink final : public PrintSink {
public:
    std::vector<std::string> events;
    bool begun = false;
    bool ended = false;
    // TextAt keeps this many characters and leaves the rest in Rest().
    size_t fit = 1000;

    bool BeginJob(std::string_view) override { return begun = true; }
    void AddCell(std::string_view text, int, bool, CellAlign) override { events.push_back("cell " + std::string(text)); }
    void NewLine() override {}
    void NewPage() override { events.push_back("newpage"); }
    bool EndJob() override { return ended = true; }
    void TextAt(double x, double y, CellAlign a, std::string_view text, double width) override {
        rest_ = text.size() > fit ? std::string(text.substr(fit)) : std::string();
        std::ostringstream s;
        s << (Switches().tenths ? "t " : "") << x << "," << y << " " << "LRC"[static_cast<int>(a)] << width << " "
          << text.substr(0, fit);
        events.push_back(s.str());
    }
    void TextBoxAt(double x, double y, CellAlign, std::string_view text, double h, double w) override {
        std::ostringstream s;
        s << "box " << x << "," << y << " " << h << "x" << w << " " << text;
        events.push_back(s.str());
    }
    void RectAt(double x, double y, double h, double w) override {
        std::ostringstream s;
        s << "rect " << x << "," << y << " " << h << "x" << w;
        events.push_back(s.str());
    }
    void HLineAt(double x, double y, double l) override {
        std::ostringstream s;
        s << "hline " << x << "," << y << " " << l;
        events.push_back(s.str());
    }
    void BarcodeAt(double x, double y, std::string_view digits, double scale) override {
        std::ostringstream s;
        s << "ean " << x << "," << y << " " << digits << " x" << scale;
        events.push_back(s.str());
    }
    void SetFontSize(double p) override { events.push_back("font " + std::to_string(static_cast<int>(p))); }
    void PageBreak() override { events.push_back("page"); }
    std::string Rest() const override { return rest_; }

    // Only the events that begin with `prefix`.
    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }

private:
    std::string rest_;
};

// Comma decimal separator, blank thousands, two decimals, step 0.01, the
// working date 15 May 2004.
inline RepContext TestContext(UserPrompt* prompt = nullptr) {
    RepContext c;
    c.format.decimalSeparator = ',';
    c.format.decimalPoint = ',';
    c.format.thousandsSeparator = ' ';
    c.format.thousands = true;
    c.format.decimals = 2;
    c.format.roundStep = 0.01;
    c.format.shortDateFormat = "dd.MM.yyyy";
    c.prompt = prompt;
    c.year = 2004;
    c.month = 5;
    c.day = 15;
    return c;
}

// An owner with `count` records: OnValue("LOOP", "NEXT") answers -1 while
// records remain; the field X of record k (1-based) is xs[k-1].
struct LoopOwner {
    std::vector<double> xs;
    int pos = 0;
    int inits = 0;
    void Attach(TRep& rep) {
        rep.SetOnValue([this](std::string_view name, std::string_view args) -> double {
            if (name == "LOOP") {
                if (args == "INIT" || args == "INITX") {
                    pos = 0;
                    ++inits;
                    return 0;
                }
                if (pos < static_cast<int>(xs.size())) {
                    ++pos;
                    return -1;
                }
                return 0;
            }
            if (name == "X") return pos >= 1 && pos <= static_cast<int>(xs.size()) ? xs[pos - 1] : 0;
            return 0;
        });
    }
};

// Tab-separated cell line.
inline std::string CellLine(int col, int row, int width, const std::string& expr, const std::string& name = {},
                            const std::string& align = {}) {
    return std::to_string(col) + "\t" + std::to_string(row) + "\t" + std::to_string(width) + "\t" + expr + "\t" +
           name + "\t" + align + "\n";
}

} // namespace srw::testing
