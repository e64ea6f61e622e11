/* The floor of a sound thread's CPU: writes a square wave to an ALSA device
   opened as tolv opens it (S16, mono, 44100 Hz, 50 ms of buffer, started at
   one period), one period at a time, each at the time the clock makes it
   due, for a given length. Prints the CPU time of the writing, in
   microseconds, the period in frames and the writer's context switches: the
   least any writer pays for the same stream.

   usage: paced_writer MILLISECONDS [DEVICE] */
#define _GNU_SOURCE
#include <alsa/asoundlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

enum { kRate = 44100 };

static void Quiet(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  (void)file, (void)line, (void)function, (void)err, (void)fmt;
}

static long long Nanoseconds(clockid_t clock) {
  struct timespec now;
  clock_gettime(clock, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const long milliseconds = atol(argv[1]);
  snd_lib_error_set_handler(Quiet);
  snd_pcm_t* pcm = NULL;
  if (snd_pcm_open(&pcm, argc > 2 ? argv[2] : "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return 1;
  if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1, 50000) < 0)
    return 1;
  snd_pcm_uframes_t buffer = 0, period = 0;
  snd_pcm_get_params(pcm, &buffer, &period);
  snd_pcm_sw_params_t* software;
  snd_pcm_sw_params_alloca(&software);
  snd_pcm_sw_params_current(pcm, software);
  snd_pcm_sw_params_set_start_threshold(pcm, software, period);
  snd_pcm_sw_params(pcm, software);
  short* samples = calloc(period, sizeof *samples);
  const long long pace = 1000000000LL * (long long)period / kRate;
  const long periods = (long)((long long)milliseconds * kRate / 1000 / (long long)period) + 1;
  const long long start = Nanoseconds(CLOCK_THREAD_CPUTIME_ID);
  long long due = Nanoseconds(CLOCK_MONOTONIC);
  unsigned phase = 0;
  for (long n = 0; n < periods; ++n) {
    for (snd_pcm_uframes_t i = 0; i < period; ++i, ++phase) samples[i] = (phase / 100) % 2 ? 6000 : -6000;
    snd_pcm_sframes_t written = snd_pcm_writei(pcm, samples, period);
    if (written < 0) snd_pcm_recover(pcm, (int)written, 1);
    due += pace;
    struct timespec at = {(time_t)(due / 1000000000LL), (long)(due % 1000000000LL)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, NULL);
  }
  const long long cpu = Nanoseconds(CLOCK_THREAD_CPUTIME_ID) - start;
  struct rusage usage;
  getrusage(RUSAGE_THREAD, &usage);
  snd_pcm_close(pcm);
  printf("%lld %lu %ld\n", cpu / 1000, (unsigned long)period, usage.ru_nvcsw + usage.ru_nivcsw);
  return 0;
}
