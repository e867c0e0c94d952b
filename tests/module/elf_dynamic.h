// What the dynamic loader reads from a shared library: the functions and
// objects it exports (its dynamic symbol table) and the libraries it needs
// (the NEEDED entries of its dynamic section).
#pragma once

#include <optional>
#include <string>
#include <vector>

// Names of the defined global and weak symbols of an ELF64 library, sorted;
// nothing if the file cannot be read as one.
std::optional<std::vector<std::string>> exportedSymbols(const std::string& libraryPath);

// The libraries that an ELF64 library's NEEDED entries name, in their order;
// nothing if the file cannot be read as one or has no dynamic section.
std::optional<std::vector<std::string>> neededLibraries(const std::string& libraryPath);
