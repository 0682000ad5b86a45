// The info manual rows of the benchmark, and what they take from its runner.
#pragma once

#include <string>
#include <vector>

// From the runner (bench/help_bench.cpp): a program spawned with its output
// sent to /dev/null (or into `out`), in wall-clock ms or -1; the clock; a
// median; the help file loaded and released over the headless backend; a row
// of the report.
double BenchIo_Spawn(const std::vector<std::string>& args, std::string* out);
double BenchIo_NowMs();
double BenchIo_Median(std::vector<double> v);
int BenchIo_Load(const std::string& path);
void BenchIo_Release();
void BenchIo_Row(const char* path, const std::string& now, const std::string& floor,
                 const std::string& ratio, const std::string& goal, bool pass);

// The rows, with scratch files in `dir`.
void Bench_Info(const std::string& dir, int reps);
