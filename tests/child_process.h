// Running part of a test in a child process: as another user (root drops to
// it, as a user meets the case: permissions stop them), or where the process
// may die on purpose.
#pragma once

#include <grp.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "core/error.h"

namespace testing_child {

struct User {
  uid_t uid;
  gid_t gid;
  std::vector<gid_t> groups;  // supplementary groups
};

// The user that root drops to where any user but root will do.
inline const User kNobody{65534, 65534, {}};

// Runs `job` in a forked child, first dropping to `user` when this process
// is root (setgroups, setgid, setuid; a non-root process stays who it is).
// Returns what the job returned, "error: <text>" for a core::Error it threw,
// or how the child ended otherwise ("killed by signal 9", "exit status 3").
inline std::string inChild(const User& user, const std::function<std::string()>& job) {
  int pipe[2];
  if (::pipe(pipe) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no child";
  if (child == 0) {
    ::close(pipe[0]);
    if (::geteuid() == 0) {
      if (::setgroups(user.groups.size(), user.groups.data()) != 0 || ::setgid(user.gid) != 0 ||
          ::setuid(user.uid) != 0) {
        ::_exit(3);
      }
    }
    std::string result;
    try {
      result = job();
    } catch (const core::Error& e) {
      result = "error: " + e.message();
    }
    const char* data = result.data();
    for (std::size_t left = result.size(); left > 0;) {
      const ssize_t put = ::write(pipe[1], data, left);
      if (put <= 0) ::_exit(4);
      data += put;
      left -= static_cast<std::size_t>(put);
    }
    ::_exit(0);  // no exit handlers: they belong to the parent
  }
  ::close(pipe[1]);
  std::string result;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<std::size_t>(got));
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  if (WEXITSTATUS(status) != 0) return "exit status " + std::to_string(WEXITSTATUS(status));
  return result;
}

}  // namespace testing_child
