/* Runs a program and writes its peak memory (ru_maxrss, kB) and its processor
   time (user and system, microseconds) to a file.
   Linked static and small, so the child's image before its exec is small
   too and the peak reported is the program's own, not that of the process
   that started it (a Python bench forking itself holds 16 MB).

   usage: exec_peak FILE PROGRAM [ARG...] */
#include <errno.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  while (wait4(pid, &status, 0, &usage) < 0)
    if (errno != EINTR) return 2;
  FILE* out = fopen(argv[1], "w");
  if (out == NULL) return 2;
  const long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L + usage.ru_utime.tv_usec +
                   usage.ru_stime.tv_usec;
  fprintf(out, "%ld %ld\n", usage.ru_maxrss, cpu);
  fclose(out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
