#pragma once
// Subject and baselines measured in strict alternation: each round runs every job once, the
// order turning round by round (A B C, C B A, A B C ...), so that a slow spell of a busy
// machine falls on all of them alike and cancels out of their ratio. Medians, not means, so a
// round interrupted by another process does not move the figure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Job {
    std::string name;
    std::function<void()> run;
    std::vector<double> ms = {};
    // Untimed, before every run (putting the state the run starts from back).
    std::function<void()> prepare = {};

    double median() const {
        if (ms.empty()) return 0;
        std::vector<double> v = ms;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
};

inline double timeOnceMs(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// One untimed run of each first: files in the page cache, code and allocator warm.
inline void alternate(std::vector<Job>& jobs, int rounds) {
    for (Job& j : jobs) {
        if (j.prepare) j.prepare();
        j.run();
    }
    for (int r = 0; r < rounds; ++r)
        for (size_t k = 0; k < jobs.size(); ++k) {
            Job& j = jobs[r % 2 == 0 ? k : jobs.size() - 1 - k];
            if (j.prepare) j.prepare();
            j.ms.push_back(timeOnceMs(j.run));
        }
}

// `--rounds N` from the command line, else the default.
inline int roundsArg(int argc, char** argv, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--rounds") == 0) return std::max(1, std::atoi(argv[i + 1]));
    return fallback;
}

inline const Job* findJob(const std::vector<Job>& jobs, const std::string& name) {
    for (const Job& j : jobs)
        if (j.name == name) return &j;
    return nullptr;
}

// "what  subject / baseline = 0.42  (target <= 0.30)"; a target of 0 or less prints the ratio alone.
inline double printJobRatio(const std::vector<Job>& jobs, const char* what, const std::string& subject,
                            const std::string& baseline, double target) {
    const Job* a = findJob(jobs, subject);
    const Job* b = findJob(jobs, baseline);
    if (!a || !b || b->median() <= 0) return 0;
    const double ratio = a->median() / b->median();
    if (target > 0)
        std::printf("%-34s %s / %s = %.3f  (target <= %.2f)\n", what, subject.c_str(), baseline.c_str(), ratio, target);
    else
        std::printf("%-34s %s / %s = %.3f\n", what, subject.c_str(), baseline.c_str(), ratio);
    return ratio;
}

inline void printJobs(const std::vector<Job>& jobs) {
    for (const Job& j : jobs) std::printf("  %-40s median %9.3f ms over %zu rounds\n", j.name.c_str(), j.median(), j.ms.size());
}

}  // namespace bench
