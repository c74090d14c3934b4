#pragma once

// Parses the command line, starts the app in a window or headless, and returns the exit code.
int appMain(int argc, char** argv);
