#include "programs/VORNDynamicLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>

namespace {

// The directory of the running program, with its final slash; empty when
// it cannot be found.
std::string ProgramDirectory() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return std::string();
  std::string text(path, static_cast<size_t>(n));
  size_t slash = text.rfind('/');
  return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}

// Where an installation puts the libraries, relative to its programs; the
// build passes the folders it installs into.
#ifndef VORN_LIBRARY_FROM_PROGRAM
#define VORN_LIBRARY_FROM_PROGRAM "../lib/"
#endif

}  // namespace

VORNDynamicLibrary::~VORNDynamicLibrary() { Unload(); }

bool VORNDynamicLibrary::Load(const char* name) {
  Unload();
  std::string file = std::string("lib") + name + ".so";
  // The library beside the program (a build tree), then the one of the
  // installation the program runs from, come first, so a runner and its
  // engine stay together whatever the library search path holds.
  std::string directory = ProgramDirectory();
  if (!directory.empty()) {
    handle_ = dlopen((directory + file).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
      handle_ = dlopen((directory + VORN_LIBRARY_FROM_PROGRAM + file).c_str(), RTLD_NOW | RTLD_LOCAL);
    }
  }
  if (handle_ == nullptr) handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  return handle_ != nullptr;
}

void* VORNDynamicLibrary::FindFunction(const char* symbol) const {
  if (handle_ == nullptr) return nullptr;
  return dlsym(handle_, symbol);
}

void VORNDynamicLibrary::Unload() {
  if (handle_ != nullptr) dlclose(handle_);
  handle_ = nullptr;
}
