/* The time floor of a first screen: a static program that writes the floor
   bytes of tolv's first screen (floor_screen.h, written by the bench) in one
   write and then echoes each key it reads, in raw mode, the least a program
   can do to show a screen and answer a key.

   usage: floor_screen [--version] */
#include "floor_screen.h"

#include <string.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc > 1 && strcmp(argv[1], "--version") == 0) {
    static const char version[] = "floor_screen 1\n";
    return write(1, version, sizeof version - 1) == sizeof version - 1 ? 0 : 1;
  }
  struct termios modes;
  if (tcgetattr(0, &modes) == 0) {
    modes.c_lflag &= ~(tcflag_t)(ICANON | ECHO | ISIG | IEXTEN);
    modes.c_iflag &= ~(tcflag_t)(IXON | ICRNL);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    tcsetattr(0, TCSANOW, &modes);
  }
  if (write(1, kFloorScreen, sizeof kFloorScreen - 1) < 0) return 1;
  char key;
  while (read(0, &key, 1) == 1)
    if (write(1, &key, 1) != 1) return 1;
  return 0;
}
