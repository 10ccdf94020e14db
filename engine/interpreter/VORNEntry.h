#pragma once
// The engine's one entry for other programs: evaluate one command-line
// argument (a command script, a model file, or "--help", "-h", "--version"
// for the version text) in a fresh interpreter.
//
// Returns 0 on success and 1 when an error was reported (on standard error).
// The memory accounting is restarted at the start of each call and checked
// at its end. Exported from the shared library under this plain name, so the
// runner can bind it at run time. Not reentrant: evaluations share the
// process-wide trace file and memory accounting.

#if defined(_WIN32)
#define VORN_EXPORT __declspec(dllexport)
#else
#define VORN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" VORN_EXPORT int VORN_EvalScriptFile(char* path);
