// The print job lays a report out once; the preview and the printer then
// only fetch pages. These benchmarks measure both halves for a 500-page
// report: the single layout run (text and graphic output), the bytes of
// text output for all pages, and paging through all 500 recorded pages.

#include <benchmark/benchmark.h>

#include <string>

#include "reports/print/PrintJob.h"
#include "reports/print/TextOutput.h"

namespace {

// A turnover sheet: code, name and four amounts per line; `lines` lines.
void Report(srw::PrintSink& sink, int lines) {
    sink.BeginJob("Оборотна відомість");
    for (int i = 0; i < lines; ++i) {
        sink.AddCell(std::to_string(100 + i % 900) + "/" + std::to_string(i % 7), 60, false, srw::CellAlign::Left);
        sink.AddCell("Розрахунки з постачальниками " + std::to_string(i), 220, false, srw::CellAlign::Left);
        for (int c = 0; c < 4; ++c)
            sink.AddCell(std::to_string(i * 13 + c) + ".50", 70, true, srw::CellAlign::Right);
        sink.NewLine();
    }
    sink.EndJob();
}

srw::PrintSettings TextSettings() {
    srw::PrintSettings s;
    s.output = srw::PrintOutput::File;
    s.a3 = true;  // 112 characters: the six cells fit one line
    s.linesPerSheet = 60;
    return s;
}

// Lines that make 500 full pages of either output, counted on the first
// page of a probe: CR LF in text, six cells a line in graphics.
int LinesFor500Pages(const srw::PrintSettings& s) {
    srw::FixedPitchMetrics metrics;
    const srw::PageModel probe = srw::Render("", [](srw::PrintSink& sink) { Report(sink, 1000); }, s, metrics);
    const srw::Page& first = probe.PageAt(1);
    int perPage = 0;
    if (probe.graphic) {
        perPage = static_cast<int>(first.ops.size()) / 6;
    } else {
        for (std::size_t at = first.text.find("\r\n"); at != std::string::npos; at = first.text.find("\r\n", at + 2))
            ++perPage;
    }
    return perPage * 500;
}

// The report laid out once per iteration under the settings given.
void Layout500Pages(benchmark::State& state, const srw::PrintSettings& s) {
    const int lines = LinesFor500Pages(s);
    srw::FixedPitchMetrics metrics;
    int pages = 0;
    for (auto _ : state) {
        const srw::PageModel m = srw::Render("", [&](srw::PrintSink& sink) { Report(sink, lines); }, s, metrics);
        pages = m.PageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}

void BM_LayoutText500Pages(benchmark::State& state) { Layout500Pages(state, TextSettings()); }
BENCHMARK(BM_LayoutText500Pages)->Unit(benchmark::kMillisecond);

void BM_LayoutGraphic500Pages(benchmark::State& state) { Layout500Pages(state, srw::PrintSettings{}); }
BENCHMARK(BM_LayoutGraphic500Pages)->Unit(benchmark::kMillisecond);

void BM_TextBytes500Pages(benchmark::State& state) {
    const srw::PrintSettings s = TextSettings();
    srw::FixedPitchMetrics metrics;
    const int lines = LinesFor500Pages(s);
    const srw::PageModel m = srw::Render("", [&](srw::PrintSink& sink) { Report(sink, lines); }, s, metrics);
    for (auto _ : state) benchmark::DoNotOptimize(srw::TextPagesBytes(m, s, 1, m.PageCount()).size());
    state.counters["pages"] = m.PageCount();
}
BENCHMARK(BM_TextBytes500Pages)->Unit(benchmark::kMillisecond);

// What the preview does per step: fetch page i from the model.
void PageThrough(benchmark::State& state, const srw::PrintSettings& s) {
    srw::FixedPitchMetrics metrics;
    const int lines = LinesFor500Pages(s);
    const srw::PageModel m = srw::Render("", [&](srw::PrintSink& sink) { Report(sink, lines); }, s, metrics);
    for (auto _ : state) {
        std::size_t total = 0;
        for (int page = 1; page <= m.PageCount(); ++page) {
            const srw::Page& p = m.PageAt(page);
            total += p.ops.size() + p.text.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["pages"] = m.PageCount();
}

void BM_PageThroughText500(benchmark::State& state) { PageThrough(state, TextSettings()); }
BENCHMARK(BM_PageThroughText500)->Unit(benchmark::kMicrosecond);

void BM_PageThroughGraphic500(benchmark::State& state) { PageThrough(state, srw::PrintSettings{}); }
BENCHMARK(BM_PageThroughGraphic500)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
