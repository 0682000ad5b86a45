/*
 * Summarises the state recorded by Headless, plus VideoState, on standard error as the process
 * ends. ExitReport_Install keeps the probe texts and registers Report, which then prints the end
 * state, the title frame and the probes found, in that order. It depends on atexit handlers
 * running, so an end that skips them prints nothing.
 */
#include "shell/exit_report.h"

#include "platform/headless/headless.h"
#include "screen/video.h"
#include "support/cells.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::vector<std::string> g_probes;

bool Blank(const Headless::Snapshot& s) {
    for (const Cell& cell : s.page) {
        // Zero cells count as blank like spaces; attributes are ignored.
        if (cell.ch != U' ' && cell.ch != 0) return false;
    }
    return true;
}

std::string PageText(const Headless::Snapshot& s) {
    std::string text;
    // Rows are joined without a separator, so a probe can also match across a row's end.
    for (const Cell& cell : s.page) text += static_cast<char>(CellCode(cell));
    return text;
}

void ReportEnd() {
    const auto& shapes = Headless::CursorShapes();
    const auto& ports = Headless::PortWrites();
    const auto& refreshes = Headless::Refreshes();
    // Only the last port write counts: 0xB6 to 0x43 followed by another write gives "untouched".
    bool silenced = !ports.empty() && ports.back().first == 0x43 && ports.back().second == 0xB6;
    std::fprintf(
        stderr, "\nexit: mode=%d cursor=%s speaker=%s screen=%s background=%s dry=%d left=%zu\n",
        Headless::Mode(),
        shapes.empty()
            ? "none"
            : (std::to_string(shapes.back().first) + "," + std::to_string(shapes.back().second))
                  .c_str(),
        silenced ? "off" : "untouched",
        refreshes.empty()         ? "none"
        : Blank(refreshes.back()) ? "blank"
                                  : "drawn",
        VideoState.background == nullptr ? "closed" : "open", Headless::DryReads(),
        Headless::KeysLeft());
}

// The first refresh with the title on row 0: its frame rows, notice row and colour.
void ReportTitle() {
    for (const auto& s : Headless::Refreshes()) {
        int cols = s.cols;
        std::string row0 = ExitReport_Row(s.page.data(), 0, cols);
        if (row0.find(" Tavrino ") == std::string::npos) continue;
        // The first two rows and the last three, where the notice stands.
        for (int row : {0, 1, s.rows - 3, s.rows - 2, s.rows - 1}) {
            std::fprintf(stderr, "title row %d: [%s]\n", row,
                         ExitReport_Row(s.page.data(), row, cols).c_str());
        }
        // Samples the middle column of row 12: with 80 columns, cell 12 * 80 + 40 = 1000.
        std::fprintf(stderr, "title attr: %02x\n",
                     s.page[static_cast<size_t>(12 * cols + cols / 2)].attr);
        return;
    }
    std::fprintf(stderr, "title: never shown\n");
}

void ReportProbes() {
    for (const auto& probe : g_probes) {
        for (const auto& s : Headless::Refreshes()) {
            if (PageText(s).find(probe) == std::string::npos) continue;
            std::fprintf(stderr, "seen: %s\n", probe.c_str());
            // One line per probe at most; a probe not found prints nothing.
            break;
        }
    }
}

void Report() {
    ReportEnd();
    ReportTitle();
    ReportProbes();
    std::fflush(stderr);
}

} // namespace

std::string ExitReport_Row(const Cell* page, int row, int cols) {
    std::string text;
    for (int col = 0; col < cols; ++col) {
        // Unsigned, so codes from 0x80 up stay above 0x7F and become '#'.
        unsigned char c = CellCode(page[row * cols + col]);
        text += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : c == 0 ? ' ' : '#';
    }
    return text;
}

void ExitReport_Install(std::vector<std::string> probes) {
    // g_probes is constructed before this registration, so it is destroyed only after Report has
    // run. Each further call registers another report.
    g_probes = std::move(probes);
    std::atexit(Report);
}
