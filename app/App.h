// The executable's entry: parses the command line, sets up the engine and runs the frames.
#pragma once

namespace Crushline::App {

/// Runs the program; returns the process exit code.
int Main(int argc, char** argv);

}  // namespace Crushline::App
