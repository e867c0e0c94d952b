#pragma once

#include "command_line/command_line.h"

namespace ferrovane::host
{

// Each command prints what it did on standard output and throws ToolError
// when it cannot do its work; it writes its output files only when it
// succeeds. commandTable() lists them.
void runInfo(const CommandLine& line);
void runRender(const CommandLine& line);
void runSavePreset(const CommandLine& line);
void runAnalyze(const CommandLine& line);
void runBench(const CommandLine& line);
void runScreenshot(const CommandLine& line);

} // namespace ferrovane::host
