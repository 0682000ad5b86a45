// Info manuals: the real program opening a node of a generated gzip manual of
// 100,000 nodes (and of coreutils when it is installed) with no cached copy,
// then with the copy, against `gzip -dc FILE > /dev/null`; a search of every
// node against `zgrep -c -F`; the dir menu listed over a bare process start.
#include "bench/info_bench.h"

#include "help/find.h"
#include "help/help.h"
#include "help/infohelp.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Builds a large gzip Info manual, then times the real program and stock tools on it and prints
// each figure beside its floor and goal. Bench_Info drives everything: the generated text is
// written to a scratch file, Measure collects samples from child processes and from one in-process
// search, and Print turns their medians into pass or miss rows. The same pair then handles an
// installed coreutils manual, and a last loop times the dir menu. Order matters within a pass,
// because the later open relies on the cache that the first open left behind.
constexpr int GeneratedNodes = 100000;
constexpr int NodesPerChapter = 100;
constexpr int LinesPerNode = 12;

// A manual as makeinfo lays one out: Top's menu of chapters, each chapter's
// menu of its sections, every node with Next/Prev/Up, a reference in each
// section, and a tag table.
std::string GenerateManual(int nodes) {
    std::string out = "This is gen.info, generated for the benchmark.\n\n";
    std::vector<std::pair<std::string, size_t>> tags;
    // Rounds up so a partly filled last chapter is counted. For 100,000 nodes, (99,999 + 99) / 100
    // gives 1000 chapters; the last starts with 99,901 nodes made and has room for just 98
    // sections.
    int chapters = (nodes - 1 + NodesPerChapter - 1) / NodesPerChapter;
    char name[64], line[160];
    auto node = [&](const std::string& n, const std::string& header) {
        // The offset is taken before the separator is appended, so each tag points at its node's
        // \x1f byte in the uncompressed text. Top, for instance, gets 48, the length of the
        // preamble.
        tags.emplace_back(n, out.size());
        out += "\x1f\nFile: gen.info,  Node: " + n + header + "\n\n";
    };
    node("Top", ",  Next: Chapter 1,  Up: (dir)");
    out += "The generated manual.\n\n* Menu:\n\n";
    for (int c = 1; c <= chapters; ++c) out += "* Chapter " + std::to_string(c) + "::\n";
    int made = 1;
    for (int c = 1; c <= chapters && made < nodes; ++c) {
        std::string chapter = "Chapter " + std::to_string(c);
        node(chapter, ",  Up: Top");
        made++;
        out += chapter + "\n*********\n\n* Menu:\n\n";
        int first = made;
        // Has the same two bounds as the section loop below, with `made` standing still here, so
        // the menu names exactly the sections that follow, even in the short last chapter.
        for (int s = 0; s < NodesPerChapter - 1 && made + s < nodes; ++s)
            out += "* Section " + std::to_string(c) + "." + std::to_string(s + 1) + "::\n";
        for (int s = 0; s < NodesPerChapter - 1 && made < nodes; ++s, ++made) {
            std::snprintf(name, sizeof name, "Section %d.%d", c, s + 1);
            node(name, ",  Up: " + chapter);
            for (int l = 0; l < LinesPerNode; ++l) {
                // `made` is the node's position counting Top as 0, padded to six digits so that a
                // search for one number matches one node. 54321 falls in Section 544.20, on all
                // twelve of its lines.
                std::snprintf(line, sizeof line,
                              "Line %02d of section %d.%d (node %06d) holds some ordinary text.\n",
                              l, c, s + 1, made);
                out += line;
            }
            out += "See *note " + chapter + ":: for the chapter.\n";
        }
        (void)first;
    }
    out += "\x1f\nTag Table:\n";
    for (const auto& t : tags) out += "Node: " + t.first + "\x7f" + std::to_string(t.second) + "\n";
    out += "\x1f\nEnd Tag Table\n\n\x1f\nLocal Variables:\ncoding: utf-8\nEnd:\n";
    return out;
}

bool WriteGzip(const std::string& path, const std::string& bytes) {
    gzFile f = gzopen(path.c_str(), "wb6");
    if (f == nullptr) return false;
    // gzwrite returns the count of uncompressed bytes as an int, so the text must fit in one; the
    // generated manual is roughly 80 MB.
    bool ok = gzwrite(f, bytes.data(), static_cast<unsigned>(bytes.size())) ==
              static_cast<int>(bytes.size());
    // gzclose comes first so the file is closed even after a short write. It also flushes what is
    // still buffered, so its result counts towards success.
    return gzclose(f) == Z_OK && ok;
}

struct InfoFigures {
    double gunzip = 0, firstOpen = 0, laterOpen = 0, zgrep = 0, search = 0;
    // When false, the times are not to be used; Print then shows a failure line instead of rows.
    bool ok = true;
};

// The program opening `node` of the manual: with `fresh` its cache is emptied
// before every run.
double TimeOpen(const std::string& manual, const std::string& node, const std::string& cache,
                bool fresh) {
    std::vector<std::string> args = {
        "env", "XDG_CACHE_HOME=" + cache, std::string(TAVRINO_BIN), "-f", manual, "--dump", node};
    // Happens before the spawn, so emptying the cache is not part of the time. Without `fresh`, an
    // earlier call must already have filled it.
    if (fresh) std::filesystem::remove_all(cache);
    return BenchIo_Spawn(args, nullptr);
}

// A search of every node, in this process over the help file made of the
// manual (as the viewer has it once the manual is open).
double TimeSearch(const std::string& manual, const std::string& pattern, size_t* hits) {
    std::string made, why;
    if (!InfoHelp_Prepare(manual.c_str(), &made, &why) || made.empty()) return -1;
    HelpState.madeFromInfo = true;
    if (BenchIo_Load(made) != 0) return -1;
    // The clock starts after the manual is prepared and loaded, so just the search is timed.
    // `hits` is written only on success.
    double t0 = BenchIo_NowMs();
    FindResults res = Find_AllScreens(pattern, nullptr, nullptr);
    double t = BenchIo_NowMs() - t0;
    *hits = res.hits.size();
    BenchIo_Release();
    return t;
}

InfoFigures Measure(const std::string& manual, const std::string& node, const std::string& pattern,
                    const std::string& dir, int reps) {
    InfoFigures f;
    std::string cache = dir + "/info-cache";
    std::vector<double> gunzip, first, later, zgrep, search;
    // Pass -1 is a warm-up: its times are dropped, but a failure in it still ends the run. With
    // reps = 3 there are four passes and three samples.
    for (int r = -1; r < reps && f.ok; ++r) {
        double g = BenchIo_Spawn({"gzip", "-dc", manual}, nullptr);
        double a = TimeOpen(manual, node, cache, true);
        double b = TimeOpen(manual, node, cache, false);
        std::string count;
        double z = BenchIo_Spawn({"zgrep", "-c", "-F", "-e", pattern, manual}, &count);
        // The search runs in this process, so the variable that `env` gives the child programs has
        // to be set here too.
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        size_t hits = 0;
        double s = TimeSearch(manual, pattern, &hits);
        // Requiring a hit keeps a search that found nothing from passing as a fast one.
        f.ok = g >= 0 && a >= 0 && b >= 0 && z >= 0 && s >= 0 && hits > 0;
        if (r < 0) continue;
        gunzip.push_back(g);
        first.push_back(a);
        later.push_back(b);
        zgrep.push_back(z);
        search.push_back(s);
    }
    f.gunzip = BenchIo_Median(gunzip);
    f.firstOpen = BenchIo_Median(first);
    f.laterOpen = BenchIo_Median(later);
    f.zgrep = BenchIo_Median(zgrep);
    f.search = BenchIo_Median(search);
    std::filesystem::remove_all(cache);
    return f;
}

void Print(const char* what, const InfoFigures& f) {
    std::printf("\n%s\n", what);
    if (!f.ok) {
        std::printf("  could not be measured (a run failed)\n");
        return;
    }
    char now[40], floor[60], ratio[20];
    auto row = [&](const char* path, double t, const char* floorName, double base, double goal) {
        std::snprintf(now, sizeof now, "%.2f ms", t);
        std::snprintf(floor, sizeof floor, "%s %.2f ms", floorName, base);
        std::snprintf(ratio, sizeof ratio, "%.2fx", t / base);
        char goalText[20];
        std::snprintf(goalText, sizeof goalText, "<= %.1fx", goal);
        // The verdict uses the unrounded ratio: 150.4 ms over 100 ms prints as 1.50x yet misses a
        // 1.5 goal.
        BenchIo_Row(path, now, floor, ratio, goalText, t / base <= goal);
    };
    row("first open of a node (no cached copy)", f.firstOpen, "gzip -dc", f.gunzip, 2.0);
    row("later open of a node (cached copy)", f.laterOpen, "gzip -dc", f.gunzip, 1.5);
    row("search of every node", f.search, "zgrep -c -F", f.zgrep, 1.5);
}

} // namespace

void Bench_Info(const std::string& dir, int reps) {
    std::string manual = dir + "/gen.info.gz";
    if (!WriteGzip(manual, GenerateManual(GeneratedNodes))) {
        std::printf("\ninfo manual: could not write %s\n", manual.c_str());
        return;
    }
    Print("Info manual, generated: 100,000 nodes, gzip",
          Measure(manual, "Section 500.50", "node 054321", dir, reps));
    std::filesystem::remove(manual);
    const char* coreutils = "/usr/share/info/coreutils.info.gz";
    if (std::filesystem::exists(coreutils)) {
        Print("Info manual: /usr/share/info/coreutils.info.gz",
              Measure(coreutils, "sort invocation", "--zero-terminated", dir, reps));
    } else {
        std::printf("\n(no coreutils manual installed: its rows are left out)\n");
    }
    // The dir menu with every manual of this machine, over a bare process start.
    std::vector<double> listed, bare;
    bool ok = true;
    for (int r = -1; r < reps && ok; ++r) {
        std::string cache = dir + "/dir-cache";
        // Emptied on every pass, so each listing starts without cached copies.
        std::filesystem::remove_all(cache);
        double t = BenchIo_Spawn(
            {"env", "XDG_CACHE_HOME=" + cache, std::string(TAVRINO_BIN), "--info", "--list"},
            nullptr);
        // Goes through `env` as well, so the cost of that extra step cancels out in the
        // subtraction below.
        double b = BenchIo_Spawn({"env", "XDG_CACHE_HOME=" + cache, "true"}, nullptr);
        ok = t >= 0 && b >= 0;
        if (r < 0) continue;
        listed.push_back(t);
        bare.push_back(b);
    }
    if (!ok) return;
    // A difference of medians, not a ratio, so the goal is absolute: 42 ms listed against 2 ms
    // bare gives +40.00 ms and passes.
    double over = BenchIo_Median(listed) - BenchIo_Median(bare);
    char now[40], floor[60];
    std::snprintf(now, sizeof now, "%+.2f ms", over);
    std::snprintf(floor, sizeof floor, "process start %.2f ms", BenchIo_Median(bare));
    BenchIo_Row("dir menu, every manual listed, over start", now, floor, "", "<= 50 ms",
                over <= 50.0);
}
