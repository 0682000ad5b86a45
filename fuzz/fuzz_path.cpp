// The search list: the program's path on the first line of the input, KORAM
// after it (no line: no program name). The list must hold what the splitter's
// rule gives, whatever KORAM holds, and a look-up along it must fit its buffer.
#include "base/path.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "support.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Expected(const char* argv0, const std::string& koram) {
    std::vector<std::string> list;
    std::string dir = argv0 != nullptr ? argv0 : "";
    size_t slash = dir.rfind('/');
    dir.resize(slash == std::string::npos ? 0 : slash + 1);
    if (!dir.empty()) list.emplace_back("");
    list.push_back(dir);
    std::string piece;
    auto flush = [&] {
        if (piece.empty() || list.size() >= Path_MaxEntries) return;
        if (piece.back() != '/') piece += '/';
        list.push_back(piece);
    };
    for (char c : koram) {
        if (c == ';' || c == ':') {
            flush();
            piece.clear();
        } else {
            piece += c;
        }
    }
    flush();
    return list;
}

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_path: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = false;
    if (!started) {
        started = true;
        Headless::Reset();
        Fuzz_WriteText("found.txt", "x");
    }
    std::string all(reinterpret_cast<const char*>(data), size);
    all = all.substr(0, all.find('\0')); // the environment holds C strings
    size_t cut = all.find('\n');
    std::string program = cut == std::string::npos ? std::string() : all.substr(0, cut);
    std::string koram = cut == std::string::npos ? all : all.substr(cut + 1);
    const char* argv0 = cut == std::string::npos ? nullptr : program.c_str();
    if (koram.empty()) {
        unsetenv("KORAM");
    } else {
        setenv("KORAM", koram.c_str(), 1);
    }
    int r = Path_Init(argv0);
    Check(r == (koram.empty() ? -1 : 0), "result");
    std::vector<std::string> expected = Expected(argv0, koram);
    size_t n = 0;
    while (n <= Path_MaxEntries && SearchPath.SearchList[n] != nullptr) ++n;
    Check(n <= Path_MaxEntries, "the list has no end within its entries");
    Check(n == expected.size(), "entry count");
    for (size_t i = 0; i < n; ++i) Check(expected[i] == SearchPath.SearchList[i], "entry text");

    // Look-ups along the list: twice, so the last hit is tried second.
    for (int round = 0; round < 2; ++round) {
        for (const char* name : {"found.txt", "missing.txt", program.c_str()}) {
            const char* hit = Path_Find(name);
            if (hit == nullptr) continue;
            Check(std::strlen(hit) < Path_FoundSize, "found path too long");
            Check(Plat_Exists(hit), "found path does not exist");
        }
    }
    std::string absolute = Fuzz_Dir() + "/found.txt";
    Check(Path_Find(absolute.c_str()) != nullptr, "a path with a slash is taken as it is");
    return 0;
}
