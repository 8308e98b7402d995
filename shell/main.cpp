#include "shell/run_sequence.h"

int main(int argc, char** argv) { RunProgram(argc, argv); }
