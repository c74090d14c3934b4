/*
 * Returns 0 at once, whatever arguments it is given.
 */
#include "app_main.h"

int appMain(int argc, char** argv) { return 0; }
