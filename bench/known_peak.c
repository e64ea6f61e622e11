/* A program of known peak memory for checking how the bench measures it:
   it touches 8 MiB and exits. */
#include <stdlib.h>
#include <string.h>

int main(void) {
  static char block[8 << 20];
  memset(block, 1, sizeof block);
  return block[12345] == 1 ? 0 : 1;
}
