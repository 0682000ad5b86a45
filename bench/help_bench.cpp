// Timings of the help engine on a large generated help file, over the headless
// backend: the first start (a full pass that writes the index), a start with a
// valid index, `tavrino NAME` up to the first page shown, the name look-ups,
// and each start's peak memory; `wc -l` over the same file is the floor.
#include "bench/generate.h"
#include "help/help.h"
#include "lang/lang.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "screen/video.h"
#include "shell/shell.h"

#include <benchmark/benchmark.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Screens = 100000;
constexpr int LinesPerScreen = 20;

struct BenchEnv {
    std::string dir;
    std::string path;
    std::string index;
    GeneratedHelp help;
};

BenchEnv Env;

void Bench_InitTexts() {
    for (int n = 11; n <= 19; ++n) MessageText.messages[n] = Str_Dup("message %s %s %d");
    for (int n : {1, 11, 12, 13}) MessageText.errors[n] = Str_Dup("error %s");
    InitHelp_Messages(MessageText.messages, 11, 12, 13, 14, 15, 16, 17, 18, 19, MessageText.errors,
                      1, 11, 12, 13);
}

void Bench_Release() {
    Help_Release();
    HelpState = HelpRecord{};
    Headless::ClearRefreshes();
}

int Bench_Load() {
    std::snprintf(HelpState.helpPath, sizeof HelpState.helpPath, "%s", Env.path.c_str());
    return Help_Load(HelpState.helpPath);
}

// A message box during a timed run reads the empty key queue: the run is void.
bool Bench_Clean(benchmark::State& state, int result) {
    if (result != 0 || Headless::DryReads() != 0) {
        state.SkipWithError("the load did not go through silently");
        return false;
    }
    return true;
}

void Bench_Counters(benchmark::State& state) {
    state.counters["MB"] = benchmark::Counter(static_cast<double>(Env.help.bytes) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void Bench_EnsureIndex() {
    if (std::filesystem::exists(Env.index)) return;
    Bench_Load();
    Bench_Release();
}

void BM_FirstStartFullPass(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(Env.index);
        state.ResumeTiming();
        int r = Bench_Load();
        state.PauseTiming();
        bool ok = Bench_Clean(state, r) && std::filesystem::exists(Env.index);
        Bench_Release();
        state.ResumeTiming();
        if (!ok) break;
    }
    Bench_Counters(state);
}

void BM_StartWithIndex(benchmark::State& state) {
    Bench_EnsureIndex();
    for (auto _ : state) {
        int r = Bench_Load();
        state.PauseTiming();
        bool ok = Bench_Clean(state, r);
        Bench_Release();
        state.ResumeTiming();
        if (!ok) break;
    }
    Bench_Counters(state);
}

// `tavrino NAME`: find the file, load it through the index, show the last
// screen of the file; the queued Esc closes the page.
void BM_TopicToFirstPage(benchmark::State& state) {
    Bench_EnsureIndex();
    for (auto _ : state) {
        Headless::PushKey(27, 1);
        int r = Help_RunTopic(Env.help.lastScreen.c_str(), Env.path.c_str());
        state.PauseTiming();
        bool ok = Bench_Clean(state, r) && Headless::KeysLeft() == 0 &&
                  !Headless::Refreshes().empty();
        if (!ok) state.SkipWithError("the page was not shown and closed");
        Bench_Release();
        state.ResumeTiming();
        if (!ok) break;
    }
}

std::vector<std::string> Bench_Names(const char* word, int count, int samples) {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> pick(1, count);
    std::vector<std::string> names;
    for (int i = 0; i < samples; ++i) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%s %06d", word, pick(rng));
        names.push_back(buf);
    }
    return names;
}

void BM_FindScreen(benchmark::State& state) {
    Bench_EnsureIndex();
    Bench_Load();
    std::vector<std::string> names = Bench_Names("Topic", Screens, 4096);
    Help_FindScreen(names[0].c_str()); // the name table is built on the first look-up
    size_t i = 0;
    for (auto _ : state) {
        HelpScreen* s = Help_FindScreen(names[i++ & 4095].c_str());
        benchmark::DoNotOptimize(s);
        if (s == nullptr) {
            state.SkipWithError("a screen was not found");
            break;
        }
    }
    Bench_Release();
}

void BM_FindMenu(benchmark::State& state) {
    Bench_EnsureIndex();
    Bench_Load();
    int chapters = (Screens + 37) / 38;
    std::vector<std::string> names = Bench_Names("Chapter", chapters, 4096);
    Help_FindMenu(names[0].c_str());
    size_t i = 0;
    for (auto _ : state) {
        HelpMenu* m = Help_FindMenu(names[i++ & 4095].c_str());
        benchmark::DoNotOptimize(m);
        if (m == nullptr) {
            state.SkipWithError("a menu was not found");
            break;
        }
    }
    Bench_Release();
}

// The first look-up after a load builds the name table of every screen.
void BM_FirstFindScreenAfterLoad(benchmark::State& state) {
    Bench_EnsureIndex();
    for (auto _ : state) {
        state.PauseTiming();
        Bench_Load();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Help_FindScreen(Env.help.lastScreen.c_str()));
        state.PauseTiming();
        Bench_Release();
        state.ResumeTiming();
    }
}

// The floor: reading the same file once as fast as a standard tool does.
void BM_WcLinesFloor(benchmark::State& state) {
    std::string command = "wc -l '" + Env.path + "'";
    for (auto _ : state) {
        std::FILE* p = popen(command.c_str(), "r");
        char out[256] = {};
        if (p == nullptr || std::fgets(out, sizeof out, p) == nullptr) {
            if (p != nullptr) pclose(p);
            state.SkipWithError("wc -l did not run");
            break;
        }
        pclose(p);
    }
    Bench_Counters(state);
}

// Wall-clock times: the starts wait on the file system, and wc runs in a
// process of its own.
BENCHMARK(BM_WcLinesFloor)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_FirstStartFullPass)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_StartWithIndex)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_TopicToFirstPage)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_FirstFindScreenAfterLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindScreen);
BENCHMARK(BM_FindMenu);

long Bench_MaxRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The peak resident size of one start, measured in a child of its own so that
// the starts do not share a peak; prints it beside the child's size before it.
void Bench_PeakOf(const char* what, void (*start)()) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        long before = Bench_MaxRssKb();
        start();
        long figures[2] = {before, Bench_MaxRssKb()};
        ssize_t n = write(fds[1], figures, sizeof figures);
        _exit(n == static_cast<ssize_t>(sizeof figures) ? 0 : 1);
    }
    close(fds[1]);
    long figures[2] = {0, 0};
    ssize_t n = read(fds[0], figures, sizeof figures);
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    if (n == static_cast<ssize_t>(sizeof figures)) {
        std::printf("peak memory, %-28s %7.1f MB (%.1f MB before the start)\n", what,
                    static_cast<double>(figures[1]) / 1024.0,
                    static_cast<double>(figures[0]) / 1024.0);
    }
}

void Bench_FirstStart() {
    std::filesystem::remove(Env.index);
    Bench_Load();
}
void Bench_IndexedStart() { Bench_Load(); }
void Bench_Topic() {
    Headless::PushKey(27, 1);
    Help_RunTopic(Env.help.lastScreen.c_str(), Env.path.c_str());
}

// The generated file is large: a run that is interrupted removes it too.
char CleanupFiles[3][256];

void Bench_RemoveFiles() {
    unlink(CleanupFiles[0]);
    unlink(CleanupFiles[1]);
    rmdir(CleanupFiles[2]);
}

extern "C" void Bench_OnSignal(int sig) {
    Bench_RemoveFiles();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void Bench_Setup() {
    char tmpl[] = "/tmp/tavrino-bench-XXXXXX";
    const char* made = mkdtemp(tmpl);
    if (made == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    Env.dir = made;
    Env.path = Env.dir + "/tavrino.hlp";
    Env.index = Env.dir + "/tavrino.cks";
    std::snprintf(CleanupFiles[0], sizeof CleanupFiles[0], "%s", Env.path.c_str());
    std::snprintf(CleanupFiles[1], sizeof CleanupFiles[1], "%s", Env.index.c_str());
    std::snprintf(CleanupFiles[2], sizeof CleanupFiles[2], "%s", Env.dir.c_str());
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, Bench_OnSignal);
    std::printf("generating %d screens of %d lines in %s ...\n", Screens, LinesPerScreen,
                Env.path.c_str());
    Env.help = Gen_WriteHelp(Env.path, Screens, LinesPerScreen);
    std::printf("%d menus, %.1f MB\n", Env.help.menus, static_cast<double>(Env.help.bytes) / 1e6);
    Headless::Reset();
    Headless::SetStartMode(3, 0);
    Scr_Init();
    Bench_InitTexts();
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Bench_Setup();
    Bench_PeakOf("first start (full pass)", Bench_FirstStart);
    Bench_PeakOf("start with the index", Bench_IndexedStart);
    Bench_PeakOf("tavrino NAME", Bench_Topic);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Bench_RemoveFiles();
    return 0;
}
