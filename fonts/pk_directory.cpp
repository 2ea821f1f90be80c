#include "fonts/pk_directory.h"

int16 read_pk_directory() { return -1; }
int16 skpkspec() { return 1; }
