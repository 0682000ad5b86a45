// The cost of links: the first start of a file with one link every ten lines
// beside its twin without markup, and the time from Enter on a link to its
// page on screen, on a 400,000-screen file.
#pragma once

#include <string>
#include <vector>

// Writes its files in `dir` (and removes them); medians of `reps` runs.
void Bench_Links(const std::string& dir, int reps);

// The clock and the median of the bench's own timings.
double Bench_NowMs();
double Bench_Median(std::vector<double> v);
