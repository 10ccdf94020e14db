#pragma once
// A shared library loaded at run time, and the functions found in it by name.
//
// Load looks for the platform's file of the named library ("libNAME.so")
// first in the directory of the running program, then in the library folder
// of the installation the program belongs to (the program's directory
// followed by VORN_LIBRARY_FROM_PROGRAM, "../lib/" by default), then through
// the platform's standard search. The library stays loaded until Unload or the
// destruction of the object.

class VORNDynamicLibrary {
 public:
  VORNDynamicLibrary() = default;
  ~VORNDynamicLibrary();
  VORNDynamicLibrary(const VORNDynamicLibrary&) = delete;
  VORNDynamicLibrary& operator=(const VORNDynamicLibrary&) = delete;

  // Whether the library could be loaded; a loaded library is unloaded first.
  bool Load(const char* name);
  // The address of the exported symbol, or null.
  void* FindFunction(const char* symbol) const;
  bool IsLoaded() const { return handle_ != nullptr; }
  void Unload();
  // Leave the library loaded for the rest of the process.
  void Release() { handle_ = nullptr; }

 private:
  void* handle_ = nullptr;  // platform handle of the loaded library
};
