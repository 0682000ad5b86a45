/*
 * Hands the command line to Shell_Main and does nothing else.
 */
#include "shell/shell.h"

int main(int argc, char** argv) { Shell_Main(argc, argv); }
