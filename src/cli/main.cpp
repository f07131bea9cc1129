/*
 * Hands the arguments after the program name to pyrald::run_program and returns its status.
 */
#include <string>
#include <vector>

#include "cli/driver.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return pyrald::run_program(args);
}
