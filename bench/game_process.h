#pragma once
// The game started as a child process for the benchmarks that time a whole run.

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

// Starts the game from the repository folder with exactly the given environment, its
// standard output discarded and its standard error on a pipe. True with the child's id
// and the pipe's read end, which the caller closes before it waits for the child.
inline bool SpawnGameReadingStderr(const std::string& game, const std::vector<std::string>& env, pid_t* child,
                                   int* stderrFd) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, KV_BENCH_SOURCE_DIR);
  std::vector<char*> envp;
  for (const std::string& entry : env) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(game.c_str()), nullptr};
  const int spawned = posix_spawn(child, game.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return false;
  }
  *stderrFd = pipeFds[0];
  return true;
}
