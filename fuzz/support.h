// Shared set-up of the fuzz targets: a scratch directory in memory, files
// written into it, and the screen and help texts brought up once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The scratch directory, made once per process.
const std::string& Fuzz_Dir();
// Writes bytes to a file of the scratch directory and returns its path.
std::string Fuzz_WriteFile(const char* name, const uint8_t* data, size_t size);
// Brings up the headless screen and gives every help-engine text a value with
// the conversions its callers pass; endless Esc answers every dialog.
void Fuzz_StartViewer();
