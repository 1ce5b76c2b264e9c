/*
 * Runs jobs as child processes, several at once, with the steps of one job strictly in order.
 * runJobs fills the free places, waits for a child to end and uses its exit status to start that
 * job's next step, move its result into place or report a failure. It waits for any child of the
 * process, so nothing else in the program should be running children meanwhile.
 */
#include "assets/generator/ProcessPool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

extern char** environ;

namespace pw::assets {

namespace {

// Starts argv with stdin and stdout on /dev/null (the tools report problems on stderr).
pid_t spawn(const std::vector<std::string>& argv, std::string& why) {
    // The pointers borrow from argv, which must hold at least the program's name. The list ends
    // with a null, as the spawn call requires.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so errno isn't consulted.
    if (rc != 0) {
        why = argv[0] + " could not be started: " + std::strerror(rc);
        return -1;
    }
    return pid;
}

}  // namespace

std::vector<std::string> runJobs(const std::vector<Job>& jobs, int parallel) {
    if (parallel < 1) parallel = 1;
    std::vector<std::string> failed;
    std::vector<size_t> nextStep(jobs.size(), 0);
    std::map<pid_t, size_t> running;
    size_t nextJob = 0;

    auto fail = [&](size_t j, const std::string& why) {
        std::fprintf(stderr, "asset '%s': %s\n", jobs[j].label.c_str(), why.c_str());
        failed.push_back(jobs[j].label);
    };
    // Starts the next step of job j, or puts its result in place after the last one.
    auto advance = [&](size_t j) {
        // nextStep counts the steps already started, so reaching the number of steps means the
        // last one succeeded. A job without steps goes straight to the rename.
        const Job& job = jobs[j];
        if (nextStep[j] >= job.steps.size()) {
            if (!job.target.empty() && std::rename(job.result.c_str(), job.target.c_str()) != 0)
                fail(j, "could not move the result into place: " + std::string(std::strerror(errno)));
            return;
        }
        std::string why;
        pid_t pid = spawn(job.steps[nextStep[j]++], why);
        if (pid > 0) running[pid] = j;
        else fail(j, why);
    };

    while (nextJob < jobs.size() || !running.empty()) {
        while (static_cast<int>(running.size()) < parallel && nextJob < jobs.size()) advance(nextJob++);
        // The jobs just taken may all have finished or failed without leaving a child, and waiting
        // with none would be an error.
        if (running.empty()) continue;
        int status = 0;
        pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) {
            // A signal interrupted the wait, so the children are still there and the wait is
            // repeated.
            if (errno == EINTR) continue;
            for (auto& [p, j] : running) fail(j, "lost track of its program");
            running.clear();
            break;
        }
        auto it = running.find(pid);
        if (it == running.end()) continue;
        size_t j = it->second;
        running.erase(it);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            advance(j);
        } else {
            // advance already moved the counter past the step that failed, hence the minus one.
            const auto& argv = jobs[j].steps[nextStep[j] - 1];
            fail(j, argv[0] + (WIFEXITED(status) ? " exited with " + std::to_string(WEXITSTATUS(status))
                                                  : std::string(" was killed")));
        }
    }
    return failed;
}

}  // namespace pw::assets
