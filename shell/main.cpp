/*
 * Answers the information arguments first; otherwise RunProgram takes over and never returns.
 */
#include "shell/info_arguments.h"
#include "shell/run_sequence.h"

int main(int argc, char** argv) {
  if (HandleInfoArguments(argc, argv)) return 0;
  RunProgram(argc, argv);
}
