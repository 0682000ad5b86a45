#include "bench/links_bench.h"

#include "bench/generate.h"
#include "help/find.h"
#include "help/help.h"
#include "platform/headless/headless.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int LoadScreens = 100000;
constexpr int FollowScreens = 400000;
constexpr int LinesPerScreen = 20;
constexpr int LinkEvery = 10;
constexpr int FollowReps = 201;

// The generated file again, with every tenth text line naming the next screen:
// as a link (and ::LINKS in the header) or as the same words without markup.
void WriteTwin(const std::string& from, const std::string& to, bool links) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    std::string line;
    bool first = true;
    int screen = -1, text = 0;
    while (std::getline(in, line)) {
        if (line == "::SCREEN") {
            ++screen;
            text = -1; // the name line comes next
        } else if (screen >= 0 && text >= 0 && text % LinkEvery == 0) {
            std::string next = Gen_ScreenName((screen + 1) % LoadScreens);
            size_t at = line.find("some text");
            if (at != std::string::npos)
                line.replace(at, 9, links ? "see {" + next + "}" : "see " + next);
        }
        if (screen >= 0) ++text;
        out << line << '\n';
        if (first && links) out << "::LINKS\n";
        first = false;
    }
}

void Use(const std::string& path) {
    std::snprintf(HelpState.helpPath, sizeof HelpState.helpPath, "%s", path.c_str());
}

void Release() {
    Help_Release();
    HelpState = HelpRecord{};
    Headless::ClearRefreshes();
}

std::string IndexOf(const std::string& path) {
    char index[Help_PathSize];
    Index_PathFor(path.c_str(), index, sizeof index);
    return index;
}

// The first start: a full pass that writes the index.
double FullPass(const std::string& path, bool* ok) {
    std::filesystem::remove(IndexOf(path));
    Use(path);
    double t0 = Bench_NowMs();
    int r = Help_Load(HelpState.helpPath);
    double t1 = Bench_NowMs();
    *ok = *ok && r == 0 && Headless::DryReads() == 0;
    Release();
    return t1 - t0;
}

// A page shown until the queued keys run out; the time it took.
double ShowPage(HelpScreen* s, const std::vector<std::pair<int, int>>& keys, bool* ok) {
    for (auto [ch, scan] : keys)
        Headless::PushKey(static_cast<uint8_t>(ch), static_cast<uint8_t>(scan));
    Headless::ClearRefreshes();
    double t0 = Bench_NowMs();
    Help_ShowScreen(s);
    double t1 = Bench_NowMs();
    *ok = *ok && Headless::KeysLeft() == 0 && Headless::DryReads() == 0;
    return t1 - t0;
}

void Print(const char* path, const std::string& now, const std::string& floor,
           const std::string& ratio, const char* goal, bool pass) {
    std::printf("%-44s %12s  %-26s %8s  %-14s %s\n", path, now.c_str(), floor.c_str(),
                ratio.c_str(), goal, pass ? "PASS" : "MISS");
}

std::string Fmt(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

void LoadCost(const std::string& dir, int reps) {
    std::string base = dir + "/base.hlp", plain = dir + "/plain.hlp", linked = dir + "/linked.hlp";
    Gen_WriteHelp(base, LoadScreens, LinesPerScreen);
    WriteTwin(base, plain, false);
    WriteTwin(base, linked, true);
    std::filesystem::remove(base);
    bool ok = true;
    std::vector<double> a, b;
    for (int i = 0; i < reps; ++i) {
        a.push_back(FullPass(plain, &ok));
        b.push_back(FullPass(linked, &ok));
    }
    double without = Bench_Median(a), with = Bench_Median(b);
    std::printf("\n== links: %d screens, one link every %d lines; medians of %d repetitions%s\n\n",
                LoadScreens, LinkEvery, reps, ok ? "" : " (!! a run failed)");
    Print("first start, a link every ten lines", Fmt("%.2f ms", with),
          Fmt("no markup %.2f ms", without), Fmt("%.3fx", with / without), "<= 1.05x",
          with <= 1.05 * without);
    for (const std::string& p : {plain, linked}) {
        std::filesystem::remove(p);
        std::filesystem::remove(IndexOf(p));
    }
}

// Enter on a link to the next page on screen: a page that follows its first
// link and closes the next one, less the same page closed at once.
void FollowCost(const std::string& dir, int reps) {
    std::string base = dir + "/base.hlp", linked = dir + "/follow.hlp";
    Gen_WriteHelp(base, FollowScreens, LinesPerScreen);
    WriteTwin(base, linked, true);
    std::filesystem::remove(base);
    bool ok = true;
    Use(linked);
    ok = Help_Load(HelpState.helpPath) == 0; // writes the index
    Release();
    Use(linked);
    ok = ok && Help_Load(HelpState.helpPath) == 0;
    std::vector<double> plain, follow;
    int n = std::max(reps, FollowReps);
    for (int i = 0; i < n; ++i) {
        HelpScreen* s = Help_FindScreen(Gen_ScreenName((i * 7919) % FollowScreens).c_str());
        ok = ok && s != nullptr;
        if (s == nullptr) break;
        plain.push_back(ShowPage(s, {{9, 15}, {27, 1}}, &ok));
        follow.push_back(ShowPage(s, {{9, 15}, {13, 28}, {27, 1}}, &ok));
    }
    // A link that names its screen in another case, or names nothing: the
    // first one folds every name once, the next ones look the table up.
    double t0 = Bench_NowMs();
    ok = ok && Find_ScreenNamed("topic 399999") != nullptr;
    double t1 = Bench_NowMs();
    ok = ok && Find_ScreenNamed("No such screen") == nullptr;
    double t2 = Bench_NowMs();
    Release();
    double added = Bench_Median(follow) - Bench_Median(plain);
    Print("Enter on a link to its page, 400,000 screens", Fmt("%.3f ms", added),
          Fmt("a page %.3f ms", Bench_Median(plain)), "", "<= 1 ms", ok && added <= 1.0);
    std::printf("%-44s %12s  %-26s (once per load, for a link in another case)\n",
                "first link named in another case", Fmt("%.2f ms", t1 - t0).c_str(),
                Fmt("then %.3f ms", t2 - t1).c_str());
    std::filesystem::remove(linked);
    std::filesystem::remove(IndexOf(linked));
}

} // namespace

void Bench_Links(const std::string& dir, int reps) {
    LoadCost(dir, reps);
    FollowCost(dir, reps);
}
