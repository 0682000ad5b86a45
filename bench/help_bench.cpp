// Timings of the help engine on a large generated help file, over the headless
// backend, each beside a floor measured in the same run: the first start (a
// full pass that writes the index) against `wc -l`, a start with a valid index
// against `cat FILE > /dev/null`, what `tavrino NAME` adds to that, the first
// page opened from a menu against a second one, the peak memory of each start
// above the empty viewer, `tavrino --check` of the whole file against `wc -l`,
// a start with a valid index against the full pass on a million short
// screens, and the bytes the real program writes to a terminal for one line
// scroll. The figures are reports: a missed goal is printed, never
// turned into a failure.
//
// Environment: BENCH_LARGE=1 adds the 400,000-screen file and the growth of
// every path from 100,000 screens; BENCH_REPS sets the repetitions (default 15).
//
// For a profiler: `tavrino_bench --generate FILE SCREENS [LINES]` writes a file
// (LINES text lines a screen, 20 unless given), and
// `tavrino_bench --repeat full|index|check FILE COUNT` runs that start (or the
// check) COUNT times; `tavrino_bench --links` gives the figures of links alone.
#include "base/rank.h"
#include "base/str.h"
#include "bench/generate.h"
#include "bench/info_bench.h"
#include "bench/links_bench.h"
#include "bench/term_bytes.h"
#include "help/check.h"
#include "help/find.h"
#include "help/help.h"
#include "lang/lang.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "screen/video.h"
#include "shell/shell.h"
#include "ui/pager.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int SmallScreens = 100000;
constexpr int LargeScreens = 400000;
constexpr int LinesPerScreen = 20;
constexpr int PeakRuns = 3;
constexpr int LookupBatch = 4096;
constexpr int LookupBatches = 7;

// ---- Measuring -------------------------------------------------------------------

} // namespace

double Bench_NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Bench_Median(std::vector<double> v) {
    if (v.empty()) return std::nan("");
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

namespace {

// Runs a program with its standard output sent to /dev/null, or into `out`
// when given; the wall-clock milliseconds from the start to its end, or -1.
double Bench_Spawn(const std::vector<std::string>& args, std::string* out = nullptr) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2] = {-1, -1};
    if (out != nullptr && pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out != nullptr) {
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    double start = Bench_NowMs();
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (out != nullptr) {
        close(fds[1]);
        if (rc == 0) {
            char buf[256];
            ssize_t n = 0;
            while ((n = read(fds[0], buf, sizeof buf)) > 0)
                out->append(buf, static_cast<size_t>(n));
        }
        close(fds[0]);
    }
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    double end = Bench_NowMs();
    return WIFEXITED(status) && WEXITSTATUS(status) <= 1 ? end - start : -1;
}

// ---- The viewer over the headless backend -------------------------------------

std::string HelpPath;

void Bench_InitTexts() {
    for (int n = 11; n <= 19; ++n) MessageText.messages[n] = Str_Dup("message %s %s %d");
    for (int n : {1, 11, 12, 13}) MessageText.errors[n] = Str_Dup("error %s");
    InitHelp_Messages(MessageText.messages, 11, 12, 13, 14, 15, 16, 17, 18, 19, MessageText.errors,
                      1, 11, 12, 13);
}

void Bench_InitViewer() {
    Headless::Reset();
    Headless::SetStartMode(3, 0);
    Scr_Init();
    Bench_InitTexts();
}

void Bench_Release() {
    Help_Release();
    HelpState = HelpRecord{};
    Headless::ClearRefreshes();
}

int Bench_Load() {
    std::snprintf(HelpState.helpPath, sizeof HelpState.helpPath, "%s", HelpPath.c_str());
    return Help_Load(HelpState.helpPath);
}

// A message box reads the empty key queue: such a run measured something else.
bool Bench_Silent(int result) { return result == 0 && Headless::DryReads() == 0; }

std::string Bench_IndexPath() {
    char index[Help_PathSize];
    Index_PathFor(HelpPath.c_str(), index, sizeof index);
    return index;
}

// ---- One size of file -------------------------------------------------------------

struct SizeFigures {
    int screens = 0;
    long long bytes = 0;
    int reps = 0;
    std::string error;
    // milliseconds, medians
    double wc = 0, cat = 0, grep = 0, spawnTrue = 0;
    double fullPass = 0, indexStart = 0, topic = 0, topicAdded = 0;
    double firstPage = 0, secondPage = 0;
    double check = 0;
    // nanoseconds per look-up once the tables are built
    double findScreenNs = 0, findMenuNs = 0;
    // peak resident bytes (VmHWM)
    double peakEmpty = 0, peakFull = 0, peakIndex = 0, peakTopic = 0;
};

std::string SelfPath;

// The peak resident size of a fresh process that sets up the viewer and then
// runs `mode` ("empty" does nothing more), in bytes; -1 when it failed.
double Bench_PeakOf(const char* mode) {
    std::vector<double> peaks;
    for (int i = 0; i < PeakRuns; ++i) {
        if (std::strcmp(mode, "full") == 0) std::filesystem::remove(Bench_IndexPath());
        std::string out;
        if (Bench_Spawn({SelfPath, "--peak", mode, HelpPath}, &out) < 0) return -1;
        peaks.push_back(std::atof(out.c_str()));
    }
    return Bench_Median(peaks);
}

double Bench_TimeFullPass(bool* ok) {
    std::filesystem::remove(Bench_IndexPath());
    double t0 = Bench_NowMs();
    int r = Bench_Load();
    double t1 = Bench_NowMs();
    *ok = *ok && Bench_Silent(r) && std::filesystem::exists(Bench_IndexPath());
    Bench_Release();
    return t1 - t0;
}

double Bench_TimeIndexStart(bool* ok) {
    double t0 = Bench_NowMs();
    int r = Bench_Load();
    double t1 = Bench_NowMs();
    *ok = *ok && Bench_Silent(r);
    Bench_Release();
    return t1 - t0;
}

// `tavrino --check FILE` without the printing: the generated file has no errors.
double Bench_TimeCheck(bool* ok) {
    DiagList diag;
    double t0 = Bench_NowMs();
    bool read = HelpCheck_File(HelpPath.c_str(), HelpCheckOptions{}, &diag);
    double t1 = Bench_NowMs();
    *ok = *ok && read && diag.errors == 0;
    return t1 - t0;
}

// `tavrino NAME`: find the file, load it through the index, show the named
// screen; the queued Esc closes the page.
double Bench_TimeTopic(const std::string& name, bool* ok) {
    Headless::PushKey(27, 1);
    double t0 = Bench_NowMs();
    int r = Help_RunTopic(name.c_str(), HelpPath.c_str());
    double t1 = Bench_NowMs();
    *ok = *ok && Bench_Silent(r) && Headless::KeysLeft() == 0 && !Headless::Refreshes().empty();
    Bench_Release();
    return t1 - t0;
}

// A menu item chosen after a start: the walk asks for a menu of that name,
// then finds the screen, reads it and shows it. The first one after a load
// builds whatever the look-ups need; the second one is the floor.
void Bench_TimePages(const std::string& first, const std::string& second, double* t1st,
                     double* t2nd, bool* ok) {
    *ok = *ok && Bench_Silent(Bench_Load());
    const std::string* names[2] = {&first, &second};
    double* times[2] = {t1st, t2nd};
    for (int i = 0; i < 2; ++i) {
        Headless::ClearRefreshes();
        Headless::PushKey(27, 1);
        double t0 = Bench_NowMs();
        int r = Help_Walk(names[i]->c_str(), 1);
        *times[i] = Bench_NowMs() - t0;
        *ok = *ok && Bench_Silent(r) && Headless::KeysLeft() == 0 && !Headless::Refreshes().empty();
    }
    Bench_Release();
}

std::vector<std::string> Bench_Names(const char* word, int count) {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> pick(1, count);
    std::vector<std::string> names;
    for (int i = 0; i < LookupBatch; ++i) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%s %06d", word, pick(rng));
        names.push_back(buf);
    }
    return names;
}

// Nanoseconds per look-up once the first one has built the tables.
template <typename Find>
double Bench_LookupNs(const std::vector<std::string>& names, Find find, bool* ok) {
    *ok = *ok && Bench_Silent(Bench_Load());
    find(names[0].c_str());
    std::vector<double> batches;
    for (int b = 0; b < LookupBatches; ++b) {
        double t0 = Bench_NowMs();
        for (const std::string& n : names) {
            if (find(n.c_str()) == nullptr) *ok = false;
        }
        batches.push_back((Bench_NowMs() - t0) * 1e6 / static_cast<double>(names.size()));
    }
    Bench_Release();
    return Bench_Median(batches);
}

SizeFigures Bench_MeasureSize(const std::string& dir, int screens, int reps) {
    SizeFigures f;
    f.screens = screens;
    f.reps = reps;
    HelpPath = dir + "/tavrino.hlp";
    std::printf("generating %d screens of %d lines ...\n", screens, LinesPerScreen);
    std::fflush(stdout);
    GeneratedHelp help = Gen_WriteHelp(HelpPath, screens, LinesPerScreen);
    f.bytes = help.bytes;
    const std::string first = Gen_ScreenName(screens / 2);
    const std::string second = Gen_ScreenName(screens / 3);

    std::vector<double> wc, cat, grep, spawnTrue, full, index, topic, added, page1, page2, check;
    bool ok = true;
    bool spawned = true;
    // grep stops at the first match when its output is /dev/null: it writes to a pipe.
    auto floor = [&spawned](std::vector<double>* into, std::vector<std::string> args) {
        std::string out;
        double t = Bench_Spawn(args, args[0] == "grep" ? &out : nullptr);
        if (t < 0) spawned = false;
        into->push_back(t);
    };
    // One round untimed warms the page cache and the allocator; then the paths
    // and their floors take turns, so a slow spell of the machine hits both.
    for (int r = -1; r < reps && ok && spawned; ++r) {
        std::vector<double> scratch;
        bool timed = r >= 0;
        floor(timed ? &wc : &scratch, {"wc", "-l", HelpPath});
        double tf = Bench_TimeFullPass(&ok);
        floor(timed ? &cat : &scratch, {"cat", HelpPath});
        double ti = Bench_TimeIndexStart(&ok);
        double tt = Bench_TimeTopic(help.lastScreen, &ok);
        double p1 = 0, p2 = 0;
        Bench_TimePages(first, second, &p1, &p2, &ok);
        double tc = Bench_TimeCheck(&ok);
        floor(timed ? &grep : &scratch, {"grep", "-c", "^::SCREEN", HelpPath});
        floor(timed ? &spawnTrue : &scratch, {"true"});
        if (!timed) continue;
        full.push_back(tf);
        index.push_back(ti);
        topic.push_back(tt);
        added.push_back(tt - ti);
        page1.push_back(p1);
        page2.push_back(p2);
        check.push_back(tc);
    }
    if (!spawned) f.error = "a floor program (wc, cat, grep, true) did not run";
    if (!ok) f.error = "a load, page, look-up or check did not go through silently";
    f.wc = Bench_Median(wc);
    f.cat = Bench_Median(cat);
    f.grep = Bench_Median(grep);
    f.spawnTrue = Bench_Median(spawnTrue);
    f.fullPass = Bench_Median(full);
    f.indexStart = Bench_Median(index);
    f.topic = Bench_Median(topic);
    f.topicAdded = Bench_Median(added);
    f.firstPage = Bench_Median(page1);
    f.secondPage = Bench_Median(page2);
    f.check = Bench_Median(check);

    bool found = true;
    f.findScreenNs = Bench_LookupNs(Bench_Names("Topic", screens), Help_FindScreen, &found);
    f.findMenuNs =
        Bench_LookupNs(Bench_Names("Chapter", (screens + 37) / 38), Help_FindMenu, &found);
    if (!found && f.error.empty()) f.error = "a look-up did not find its name";

    std::filesystem::remove(Bench_IndexPath());
    f.peakEmpty = Bench_PeakOf("empty");
    f.peakFull = Bench_PeakOf("full");
    f.peakIndex = Bench_PeakOf("index");
    f.peakTopic = Bench_PeakOf("topic");
    std::filesystem::remove(Bench_IndexPath());
    std::filesystem::remove(HelpPath);
    return f;
}

// One search of every screen of the loaded file for a pattern one screen holds,
// and grep's counts of it with and without case, in ms; false when a result
// is not the one expected.
bool Bench_Search(const char* pattern, double* ours, double* grepF, double* grepI) {
    std::string out;
    *grepF = Bench_Spawn({"grep", "-c", "-F", pattern, HelpPath}, &out);
    *grepI = Bench_Spawn({"grep", "-c", "-i", "-F", pattern, HelpPath}, &out);
    double t0 = Bench_NowMs();
    FindResults res = Find_AllScreens(pattern, nullptr, nullptr);
    *ours = Bench_NowMs() - t0;
    return *grepF >= 0 && *grepI >= 0 && res.complete && res.hits.size() == 1;
}

// The UTF-8 variant of the file: the first start, the index start and a search.
struct Utf8Figures {
    int screens = 0;
    long long bytes = 0;
    double fullPass = 0, indexStart = 0, cat = 0, wc = 0;
    double find = 0, grepF = 0, grepI = 0;
    std::string error;
};

Utf8Figures Bench_MeasureUtf8(const std::string& dir, int screens, int reps) {
    Utf8Figures f;
    f.screens = screens;
    HelpPath = dir + "/tavrino.hlp";
    std::printf("generating %d screens of %d UTF-8 lines ...\n", screens, LinesPerScreen);
    std::fflush(stdout);
    f.bytes = Gen_WriteHelp(HelpPath, screens, LinesPerScreen, true).bytes;
    std::vector<double> full, index, cat, wc;
    bool ok = true;
    for (int r = -1; r < reps && ok; ++r) {
        double tf = Bench_TimeFullPass(&ok);
        double tc = Bench_Spawn({"cat", HelpPath}, nullptr);
        double tw = Bench_Spawn({"wc", "-l", HelpPath}, nullptr);
        double ti = Bench_TimeIndexStart(&ok);
        if (r < 0) continue;
        full.push_back(tf);
        cat.push_back(tc);
        wc.push_back(tw);
        index.push_back(ti);
    }
    if (!ok) f.error = "a load of the UTF-8 file did not go through silently";
    f.fullPass = Bench_Median(full);
    f.indexStart = Bench_Median(index);
    f.cat = Bench_Median(cat);
    f.wc = Bench_Median(wc);
    // Every screen searched: the screens hold high bytes, which only the
    // characters that fold onto ASCII keep from a search by bytes.
    bool found = ok && Bench_Silent(Bench_Load());
    const char* pattern = "topic 054321";
    std::vector<double> ours, grepF, grepI;
    for (int r = -1; r < reps && found; ++r) {
        double tf = 0, ti = 0, t = 0;
        found = Bench_Search(pattern, &t, &tf, &ti);
        if (r < 0) continue;
        grepF.push_back(tf);
        grepI.push_back(ti);
        ours.push_back(t);
    }
    if (!found && f.error.empty()) f.error = "the search of the UTF-8 file did not find its screen";
    Bench_Release();
    f.find = Bench_Median(ours);
    f.grepF = Bench_Median(grepF);
    f.grepI = Bench_Median(grepI);
    std::filesystem::remove(Bench_IndexPath());
    std::filesystem::remove(HelpPath);
    return f;
}

// The index start against the full pass it saves, on a file of a million
// short screens, where the screens' records outweigh their text. Two lines a
// screen keep the file at 160 MB; the two starts take turns.
constexpr int MillionScreens = 1000000;
constexpr int MillionLines = 2;

struct MillionFigures {
    long long bytes = 0;
    double fullPass = 0;
    double indexStart = 0;
    std::string error;
};

MillionFigures Bench_MeasureMillion(const std::string& dir, int reps) {
    MillionFigures f;
    HelpPath = dir + "/tavrino.hlp";
    std::printf("generating %d screens of %d lines ...\n", MillionScreens, MillionLines);
    std::fflush(stdout);
    f.bytes = Gen_WriteHelp(HelpPath, MillionScreens, MillionLines).bytes;
    std::vector<double> full, index;
    bool ok = true;
    for (int r = -1; r < reps && ok; ++r) {
        double tf = Bench_TimeFullPass(&ok);
        double ti = Bench_TimeIndexStart(&ok);
        if (r < 0) continue;
        full.push_back(tf);
        index.push_back(ti);
    }
    if (!ok) f.error = "a load of the million-screen file did not go through silently";
    f.fullPass = Bench_Median(full);
    f.indexStart = Bench_Median(index);
    std::filesystem::remove(Bench_IndexPath());
    std::filesystem::remove(HelpPath);
    return f;
}

// ---- Printing ------------------------------------------------------------------

const char* Verdict(bool pass) { return pass ? "PASS" : "MISS"; }

void Row(const char* path, const std::string& now, const std::string& floor,
         const std::string& ratio, const std::string& goal, const char* verdict) {
    std::printf("%-44s %12s  %-26s %8s  %-14s %s\n", path, now.c_str(), floor.c_str(),
                ratio.c_str(), goal.c_str(), verdict);
}

std::string Fmt(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

void Bench_PrintSize(const SizeFigures& f, const ScrollBytes& term) {
    std::printf("\n== %d screens, %.1f MB; medians of %d repetitions (wall clock, cache warm)\n",
                f.screens, static_cast<double>(f.bytes) / 1e6, f.reps);
    if (!f.error.empty())
        std::printf("!! %s: the figures below are not to be trusted\n", f.error.c_str());
    std::printf("floors: wc -l %.2f ms, cat FILE > /dev/null %.2f ms, grep -c ^::SCREEN %.2f ms,"
                " process start (true) %.2f ms\n\n",
                f.wc, f.cat, f.grep, f.spawnTrue);
    Row("path", "now", "floor", "ratio", "goal", "");
    double full = f.fullPass / f.wc;
    Row("full pass (first start, index written)", Fmt("%.2f ms", f.fullPass),
        Fmt("wc -l %.2f ms", f.wc), Fmt("%.2fx", full), "<= 2x", Verdict(full <= 2.0));
    double index = f.indexStart / f.cat;
    Row("start with a valid index", Fmt("%.2f ms", f.indexStart),
        Fmt("cat > /dev/null %.2f ms", f.cat), Fmt("%.2fx", index), "<= 1.5x",
        Verdict(index <= 1.5));
    Row("tavrino NAME to the page, over index start", Fmt("%+.2f ms", f.topicAdded),
        Fmt("(whole: %.2f ms)", f.topic), "", "<= +1 ms", Verdict(f.topicAdded <= 1.0));
    Row("first page from a menu after a start", Fmt("%.2f ms", f.firstPage),
        Fmt("a second page %.3f ms", f.secondPage), Fmt("%.0fx", f.firstPage / f.secondPage),
        "<= 1 ms", Verdict(f.firstPage <= 1.0));
    double check = f.check / f.wc;
    Row("tavrino --check (whole file)", Fmt("%.2f ms", f.check), Fmt("wc -l %.2f ms", f.wc),
        Fmt("%.2fx", check), "<= 2x", Verdict(check <= 2.0));
    struct {
        const char* what;
        double peak;
    } peaks[] = {{"peak memory over empty: first start", f.peakFull},
                 {"peak memory over empty: index start", f.peakIndex},
                 {"peak memory over empty: tavrino NAME", f.peakTopic}};
    for (const auto& p : peaks) {
        double perScreen = (p.peak - f.peakEmpty) / f.screens;
        Row(p.what, Fmt("%.0f B/screen", perScreen),
            Fmt("(%.1f MB over ", (p.peak - f.peakEmpty) / 1e6) +
                Fmt("%.1f MB)", f.peakEmpty / 1e6),
            "", "<= 80 B/screen",
            p.peak < 0 || f.peakEmpty < 0 ? "----" : Verdict(perScreen <= 80));
    }
    if (!term.error.empty()) {
        Row("terminal bytes, one line scroll (Down)", "--", term.error, "", "", "----");
        return;
    }
    std::vector<double> downs(term.downs.begin(), term.downs.end());
    double down = Bench_Median(downs);
    Row("terminal bytes, one line scroll (Down)", Fmt("%.0f B", down),
        Fmt("changed text %.0f B", static_cast<double>(term.floor)),
        Fmt("%.2fx", down / static_cast<double>(term.floor)), "<= other pager", "----");
    Row("terminal bytes, a key that changes nothing",
        Fmt("%.0f B", static_cast<double>(term.idleKey)), "0 B", "", "0 B",
        Verdict(term.idleKey == 0));
    std::printf("\nlook-ups once built (for comparison later): Help_FindScreen %.0f ns, "
                "Help_FindMenu %.0f ns\n",
                f.findScreenNs, f.findMenuNs);
}

void Bench_PrintTerm(const ScrollBytes& term) {
    std::printf("\n== terminal output: the real program in an 80x25 pty, TERM=xterm-256color, "
                "a page of 60 lines\n");
    if (!term.error.empty()) {
        std::printf("!! %s\n", term.error.c_str());
        return;
    }
    std::printf("Down, %zu presses, bytes each:", term.downs.size());
    for (long n : term.downs) std::printf(" %ld", n);
    std::printf("\nUp on the first line (changes nothing): %ld bytes\n", term.idleKey);
    std::printf("first Down as sent: %s\n", Term_Escaped(term.firstDown).c_str());
    std::printf("floor %ld B = %s; a lower bound (colour changes and the move over the blank\n"
                "tail of the row left out). The other pager of the same text is not run here.\n",
                term.floor, term.floorParts.c_str());
}

void Bench_PrintUtf8(const Utf8Figures& f) {
    std::printf("\nUTF-8 pages (accented Latin and CJK), %d screens, %.1f MB\n", f.screens,
                static_cast<double>(f.bytes) / 1e6);
    if (!f.error.empty()) std::printf("  %s\n", f.error.c_str());
    Row("path", "now", "floor", "ratio", "goal", "");
    double full = f.fullPass / f.wc;
    Row("full pass (first start, index written)", Fmt("%.2f ms", f.fullPass),
        Fmt("wc -l %.2f ms", f.wc), Fmt("%.2fx", full), "<= 2.5x", Verdict(full <= 2.5));
    Row("start with a valid index", Fmt("%.2f ms", f.indexStart),
        Fmt("cat > /dev/null %.2f ms", f.cat), Fmt("%.2fx", f.indexStart / f.cat), "", "");
    Row("find in every screen (lower case)", Fmt("%.2f ms", f.find),
        Fmt("grep -c -F %.2f ms", f.grepF), Fmt("%.2fx", f.find / f.grepF), "<= 1x",
        Verdict(f.find / f.grepF <= 1.0));
    Row("find in every screen (case ignored)", Fmt("%.2f ms", f.find),
        Fmt("grep -c -i -F %.2f ms", f.grepI), Fmt("%.2fx", f.find / f.grepI), "<= 1x",
        Verdict(f.find / f.grepI <= 1.0));
}

void Bench_PrintMillion(const MillionFigures& f) {
    std::printf("\n%d screens of %d lines, %.1f MB\n", MillionScreens, MillionLines,
                static_cast<double>(f.bytes) / 1e6);
    if (!f.error.empty()) std::printf("  %s\n", f.error.c_str());
    Row("path", "now", "floor", "ratio", "goal", "");
    double ratio = f.indexStart / f.fullPass;
    Row("start with a valid index", Fmt("%.2f ms", f.indexStart),
        Fmt("full pass %.2f ms", f.fullPass), Fmt("%.2fx", ratio), "<= 1x", Verdict(ratio <= 1.0));
}

void GrowthRow(const char* path, double small, double large, const char* unit, double wcGrowth,
               bool judged) {
    double growth = large / small;
    std::printf("%-44s %10.2f %s %10.2f %s %8.2fx  %s\n", path, small, unit, large, unit, growth,
                judged ? Verdict(growth <= wcGrowth) : "----");
}

void Bench_PrintGrowth(const SizeFigures& s, const SizeFigures& l) {
    double wcGrowth = l.wc / s.wc;
    std::printf("\n== growth from %d to %d screens (%.2fx the bytes); goal: at most the growth of "
                "wc -l, %.2fx\n\n",
                s.screens, l.screens, static_cast<double>(l.bytes) / static_cast<double>(s.bytes),
                wcGrowth);
    std::printf("%-44s %13s %13s %9s\n", "path", "100k", "400k", "growth");
    GrowthRow("wc -l (the floor)", s.wc, l.wc, "ms", wcGrowth, false);
    GrowthRow("cat FILE > /dev/null", s.cat, l.cat, "ms", wcGrowth, false);
    GrowthRow("full pass (first start, index written)", s.fullPass, l.fullPass, "ms", wcGrowth,
              true);
    GrowthRow("start with a valid index", s.indexStart, l.indexStart, "ms", wcGrowth, true);
    GrowthRow("tavrino NAME to the page (whole)", s.topic, l.topic, "ms", wcGrowth, true);
    GrowthRow("tavrino --check (whole file)", s.check, l.check, "ms", wcGrowth, true);
    GrowthRow("first page from a menu after a start", s.firstPage, l.firstPage, "ms", wcGrowth,
              true);
    GrowthRow("peak memory over empty: first start", (s.peakFull - s.peakEmpty) / 1e6,
              (l.peakFull - l.peakEmpty) / 1e6, "MB", wcGrowth, true);
    GrowthRow("peak memory over empty: index start", (s.peakIndex - s.peakEmpty) / 1e6,
              (l.peakIndex - l.peakEmpty) / 1e6, "MB", wcGrowth, true);
}

// ---- Finding ------------------------------------------------------------------------

// Searching every screen against grep over the same file (its output through a
// pipe), typing a pattern into a 736-line page, a loose name over every name,
// and the results of a pattern every screen holds.
void Bench_Find(const std::string& dir, int reps) {
    HelpPath = dir + "/tavrino.hlp";
    Gen_WriteHelp(HelpPath, SmallScreens, LinesPerScreen);
    bool ok = Bench_Silent(Bench_Load());
    const char* pattern = "topic 054321";
    std::vector<double> ours, grepF, grepI, loose;
    for (int r = -1; r < reps && ok; ++r) {
        double tf = 0, ti = 0, t = 0;
        ok = Bench_Search(pattern, &t, &tf, &ti);
        double t1 = Bench_NowMs();
        LooseName l = Find_ScreenByLooseName("topic 0999");
        double t2 = Bench_NowMs();
        ok = ok && l.kind == FindLoose::List;
        if (r < 0) continue;
        grepF.push_back(tf);
        grepI.push_back(ti);
        ours.push_back(t);
        loose.push_back(t2 - t1);
    }
    FindResults all = Find_AllScreens("some text", nullptr, nullptr);
    double allMb = static_cast<double>(Find_ResultsBytes(all)) / 1e6;
    ok = ok && all.hits.size() == static_cast<size_t>(SmallScreens);

    std::vector<std::string> page;
    for (int l = 0; l < Help_ScreenLineCap; ++l) page.push_back(Gen_Line(l, l % 20));
    std::vector<const char*> lines;
    for (const std::string& l : page) lines.push_back(l.c_str());
    lines.push_back(nullptr);
    const std::string typed = "line 07 of topic 000700";
    std::vector<double> perChar;
    for (int r = 0; r < reps; ++r) {
        double t0 = Bench_NowMs();
        size_t found = 0;
        for (size_t n = 1; n <= typed.size(); ++n) {
            found += Find_InLines(lines.data(), typed.substr(0, n)).size();
        }
        perChar.push_back((Bench_NowMs() - t0) / static_cast<double>(typed.size()));
        ok = ok && found > 0;
    }
    // The same typing in the pager's prompt, each character to the repainted
    // page: the page opened and closed with nothing typed is taken off.
    std::vector<double> perRepaint;
    for (int r = 0; r < reps && ok; ++r) {
        Headless::ClearRefreshes();
        Headless::PushKey(27, 1);
        double b0 = Bench_NowMs();
        Pager_Show(" page ", lines.data(), "footer", VideoState.rows, VideoState.cols);
        double base = Bench_NowMs() - b0;
        Headless::ClearRefreshes();
        Headless::PushKey('/', 53);
        for (char c : typed) Headless::PushKey(static_cast<uint8_t>(c), 0);
        Headless::PushKey(27, 1);
        Headless::PushKey(27, 1);
        double s0 = Bench_NowMs();
        Pager_Show(" page ", lines.data(), "footer", VideoState.rows, VideoState.cols);
        double typing = Bench_NowMs() - s0 - base;
        ok = ok && Headless::KeysLeft() == 0;
        perRepaint.push_back(typing / static_cast<double>(typed.size()));
    }
    Headless::ClearRefreshes();
    Bench_Release();
    std::filesystem::remove(Bench_IndexPath());
    std::filesystem::remove(HelpPath);

    std::printf("\n== finding, %d screens; pattern \"%s\"\n", SmallScreens, pattern);
    if (!ok)
        std::printf("!! a search did not give its expected results: do not trust the figures\n");
    double f = Bench_Median(ours), gf = Bench_Median(grepF), gi = Bench_Median(grepI);
    Row("find in every screen (lower case)", Fmt("%.2f ms", f), Fmt("grep -c -F %.2f ms", gf),
        Fmt("%.2fx", f / gf), "<= 1x", Verdict(f / gf <= 1.0));
    Row("find in every screen (case ignored)", Fmt("%.2f ms", f), Fmt("grep -c -i -F %.2f ms", gi),
        Fmt("%.2fx", f / gi), "<= 1x", Verdict(f / gi <= 1.0));
    double pc = Bench_Median(perChar);
    Row("find in a 736-line page, per typed char", Fmt("%.3f ms", pc), "(matching only)", "",
        "<= 1 ms", Verdict(pc <= 1.0));
    double pr = Bench_Median(perRepaint);
    Row("typed char to the repainted page (pager)", Fmt("%.3f ms", pr), "(prompt, match, repaint)",
        "", "<= 1 ms", Verdict(pr <= 1.0));
    double ln = Bench_Median(loose);
    Row("loose name over every screen name", Fmt("%.2f ms", ln), "", "", "<= 5 ms",
        Verdict(ln <= 5.0));
    Row("results of every screen matching", Fmt("%.1f MB", allMb), "", "", "<= 32 MB",
        Verdict(allMb <= 32.0));
}

// The go-to box's list over LargeScreens names: each character of a name typed
// refilters the ranked list; the floor is one plain search of the first
// character over every name, which the first refilter must make anyway.
void Bench_Goto(int reps) {
    std::vector<std::string> names;
    names.reserve(LargeScreens);
    for (int i = 0; i < LargeScreens; ++i) names.push_back(Gen_ScreenName(i));
    double b0 = Bench_NowMs();
    RankList list;
    for (const std::string& n : names) Rank_Add(&list, n);
    double build = Bench_NowMs() - b0;
    const std::string typed = "topic 3999";
    std::vector<double> perChar, worst, floor;
    bool ok = true;
    for (int r = 0; r < reps; ++r) {
        Rank_Filter(&list, "");
        double most = 0;
        double t0 = Bench_NowMs();
        for (size_t n = 1; n <= typed.size(); ++n) {
            double c0 = Bench_NowMs();
            Rank_Filter(&list, typed.substr(0, n));
            most = std::max(most, Bench_NowMs() - c0);
        }
        perChar.push_back((Bench_NowMs() - t0) / static_cast<double>(typed.size()));
        worst.push_back(most);
        ok = ok && !list.ranked.empty() && names[list.ranked[0]] == "Topic 399900";
        size_t hits = 0;
        double f0 = Bench_NowMs();
        for (uint32_t i = 0; i + 1 < list.starts.size(); ++i) {
            std::string_view name(list.folded.data() + list.starts[i],
                                  list.starts[i + 1] - list.starts[i]);
            hits += name.find('t') != std::string_view::npos ? 1 : 0;
        }
        floor.push_back(Bench_NowMs() - f0);
        ok = ok && hits == names.size();
    }
    std::printf("\n== go to a screen, %d names; \"%s\" typed\n", LargeScreens, typed.c_str());
    if (!ok) std::printf("!! the list did not rank as expected: do not trust the figures\n");
    double pc = Bench_Median(perChar), wc = Bench_Median(worst), fl = Bench_Median(floor);
    Row("go to: a typed char refilters the list", Fmt("%.3f ms", pc),
        Fmt("find a char in each %.2f ms", fl), Fmt("%.2fx", pc / fl), "<= 5 ms",
        Verdict(pc <= 5.0));
    Row("go to: the slowest of those chars", Fmt("%.3f ms", wc), Fmt("%.2f ms", fl),
        Fmt("%.2fx", wc / fl), "<= 5 ms", Verdict(wc <= 5.0));
    Row("go to: names folded once, at first use", Fmt("%.1f ms", build), "", "", "", "----");
}

// ---- Files and the child that reports its peak -------------------------------------

// The generated file is large: a run that is interrupted removes it too.
char CleanupDir[256];

extern "C" void Bench_OnSignal(int sig) {
    // Only the two files the run makes and the folder; unlink is safe here.
    char path[300];
    for (const char* name : {"/tavrino.hlp", "/tavrino.cks"}) {
        std::snprintf(path, sizeof path, "%s%s", CleanupDir, name);
        unlink(path);
    }
    rmdir(CleanupDir);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

double Bench_VmHwmBytes() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr) return -1;
    char line[256];
    double kb = -1;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        long v = 0;
        if (std::sscanf(line, "VmHWM: %ld kB", &v) == 1) kb = static_cast<double>(v);
    }
    std::fclose(f);
    return kb < 0 ? -1 : kb * 1024.0;
}

int Bench_PeakChild(const char* mode, const char* path) {
    HelpPath = path;
    Bench_InitViewer();
    int r = 0;
    if (std::strcmp(mode, "full") == 0 || std::strcmp(mode, "index") == 0) {
        r = Bench_Load();
    } else if (std::strcmp(mode, "topic") == 0) {
        Headless::PushKey(27, 1);
        r = Help_RunTopic(Gen_ScreenName(0).c_str(), HelpPath.c_str());
    }
    if (!Bench_Silent(r)) return 1;
    std::printf("%.0f\n", Bench_VmHwmBytes());
    return 0;
}

// COUNT first starts (the index removed before each), index starts or checks.
int Bench_Repeat(const char* mode, const char* path, int count) {
    HelpPath = path;
    Bench_InitViewer();
    bool full = std::strcmp(mode, "full") == 0;
    if (std::strcmp(mode, "check") == 0) {
        bool ok = true;
        for (int i = 0; i < count && ok; ++i) Bench_TimeCheck(&ok);
        if (!ok) std::fprintf(stderr, "a check found errors or could not read the file\n");
        return ok ? 0 : 1;
    }
    if (!full) {
        bool ok = true;
        if (!std::filesystem::exists(Bench_IndexPath())) Bench_TimeFullPass(&ok);
    }
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        if (full) {
            Bench_TimeFullPass(&ok);
        } else {
            Bench_TimeIndexStart(&ok);
        }
    }
    if (!ok) std::fprintf(stderr, "a start did not go through silently\n");
    return ok ? 0 : 1;
}

int Bench_Reps() {
    const char* text = std::getenv("BENCH_REPS");
    int reps = text == nullptr ? 15 : std::atoi(text);
    return reps < 1 ? 15 : reps > 1000 ? 1000 : reps;
}

} // namespace

double BenchIo_Spawn(const std::vector<std::string>& args, std::string* out) {
    return Bench_Spawn(args, out);
}
double BenchIo_NowMs() { return Bench_NowMs(); }
double BenchIo_Median(std::vector<double> v) { return Bench_Median(std::move(v)); }
int BenchIo_Load(const std::string& path) {
    HelpPath = path;
    int r = Bench_Load();
    return Bench_Silent(r) ? 0 : -1;
}
void BenchIo_Release() { Bench_Release(); }
void BenchIo_Row(const char* path, const std::string& now, const std::string& floor,
                 const std::string& ratio, const std::string& goal, bool pass) {
    Row(path, now, floor, ratio, goal, Verdict(pass));
}

int main(int argc, char** argv) {
    // What a reader's runs remember never goes to the real state directory:
    // this one cannot be made, so nothing is written, in this process or its children.
    setenv("XDG_STATE_HOME", "/dev/null/tavrino-bench", 1);
    if (argc == 4 && std::strcmp(argv[1], "--peak") == 0) return Bench_PeakChild(argv[2], argv[3]);
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--generate") == 0) {
        int lines = argc == 5 ? std::atoi(argv[4]) : LinesPerScreen;
        GeneratedHelp g = Gen_WriteHelp(argv[2], std::atoi(argv[3]), lines);
        std::printf("%d screens, %lld bytes\n", g.screens, g.bytes);
        return 0;
    }
    if (argc == 5 && std::strcmp(argv[1], "--repeat") == 0)
        return Bench_Repeat(argv[2], argv[3], std::atoi(argv[4]));
    std::error_code ec;
    SelfPath = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) SelfPath = argv[0];
    const char* large = std::getenv("BENCH_LARGE");
    bool withLarge = large != nullptr && large[0] != '\0' && std::strcmp(large, "0") != 0;
    int reps = Bench_Reps();

    char tmpl[] = "/tmp/tavrino-bench-XXXXXX";
    const char* made = mkdtemp(tmpl);
    if (made == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    std::snprintf(CleanupDir, sizeof CleanupDir, "%s", made);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, Bench_OnSignal);
    Bench_InitViewer();
    if (argc == 2 && std::strcmp(argv[1], "--links") == 0) {
        Bench_Links(made, reps);
        rmdir(made);
        return 0;
    }

    std::printf("terminal output of %s ...\n", TAVRINO_BIN);
    std::fflush(stdout);
    ScrollBytes term = Term_MeasureScroll(TAVRINO_BIN, TAVRINO_SOURCE_DIR "/data", 5);

    SizeFigures small = Bench_MeasureSize(made, SmallScreens, reps);
    Bench_PrintSize(small, term);
    Bench_Find(made, reps);
    Bench_Goto(reps);
    Utf8Figures utf8 = Bench_MeasureUtf8(made, SmallScreens, reps);
    Bench_PrintUtf8(utf8);
    Bench_PrintMillion(Bench_MeasureMillion(made, reps));
    Bench_Info(made, reps);
    if (withLarge) {
        SizeFigures big = Bench_MeasureSize(made, LargeScreens, reps);
        Bench_PrintSize(big, term);
        Bench_PrintGrowth(small, big);
    } else {
        std::printf("\n(the %d-screen file and the growth: BENCH_LARGE=1)\n", LargeScreens);
    }
    Bench_Links(made, reps);
    Bench_PrintTerm(term);
    rmdir(made);
    return 0;
}
