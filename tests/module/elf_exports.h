// The functions and objects that a shared library exports, read from its
// dynamic symbol table as the dynamic loader sees it.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Names of the defined global and weak symbols of an ELF64 library, sorted;
// nothing if the file cannot be read as one.
std::optional<std::vector<std::string>> exportedSymbols(const std::string& libraryPath);
