#pragma once
#include <string>
#include <vector>

namespace pw::assets {

// One output made by running programs one after another. Arguments go straight to the
// program (posix_spawnp), never through a shell, so names with spaces and quotes stay whole.
struct Job {
    std::string label;                           // for messages: the asset's name
    std::vector<std::vector<std::string>> steps;  // argv of each program, in order
    std::string result;                           // the last step's output file...
    std::string target;                           // ...renamed here once every step succeeded
};

// Runs jobs with at most `parallel` programs at a time. Returns the labels of the jobs that
// failed (a program missing, exiting non-zero or killed), each already reported on stderr.
std::vector<std::string> runJobs(const std::vector<Job>& jobs, int parallel);

}  // namespace pw::assets
