/*
 * Implements the shared fuzz helpers: a per-process scratch folder, made with mkdtemp, entered
 * with chdir and removed at exit through atexit; files written into it; inputs exposed as
 * read-only memory streams; the memory-accounting check; and a document-order walk without
 * recursion. The folder path lives in a function-local static that EnterScratchFolder fills, and
 * ClearScratchFolder calls it first so it works on any call order. Every failure goes through
 * Fail, which aborts.
 */
#include "fuzz/FuzzHarness.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/core/DRUVMemoryManager.h"
#include "support/xml/DRUVXMLNode.h"

namespace {

namespace fs = std::filesystem;

// Empty until the first EnterScratchFolder succeeds; it then holds the path for the rest of the
// process.
std::string& ScratchFolder() {
  static std::string folder;
  return folder;
}

// Runs through atexit; errors are ignored since the process is ending anyway.
void RemoveScratchFolder() {
  const std::string& folder = ScratchFolder();
  if (folder.empty()) return;
  std::error_code ignored;
  // Leave it first: some systems refuse to remove the working folder.
  fs::current_path(fs::temp_directory_path(ignored), ignored);
  fs::remove_all(folder, ignored);
}

}  // namespace

const char* FuzzHarness::EnterScratchFolder() {
  std::string& folder = ScratchFolder();
  // Later calls return at once, so the folder is made and atexit registered only once.
  if (!folder.empty()) return folder.c_str();
  std::error_code error;
  std::string pattern = (fs::temp_directory_path(error) / "vorn-fuzz-XXXXXX").string();
  if (error) pattern = "/tmp/vorn-fuzz-XXXXXX";
  // mkdtemp rewrites the trailing XXXXXX of the buffer in place, so pattern holds the real path
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) Fail("harness", "cannot make the scratch folder");
  if (chdir(pattern.c_str()) != 0) Fail("harness", "cannot enter the scratch folder");
  folder = pattern;
  std::atexit(RemoveScratchFolder);
  return folder.c_str();
}

void FuzzHarness::ClearScratchFolder() {
  std::error_code error;
  // If the folder cannot be listed, error is set and the loop runs zero times.
  for (const fs::directory_entry& entry : fs::directory_iterator(EnterScratchFolder(), error)) {
    std::error_code ignored;
    fs::remove_all(entry.path(), ignored);
  }
}

void FuzzHarness::WriteFile(const char* name, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(name, "wb");
  if (file == nullptr) Fail("harness", "cannot write a file of the scratch folder");
  // With size 0 fwrite is skipped, so data may be null; the file is closed even after a short
  // write.
  bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  if (std::fclose(file) != 0 || !written) Fail("harness", "cannot write a file of the scratch folder");
}

void FuzzHarness::WriteFile(const char* name, const char* text) {
  WriteFile(name, reinterpret_cast<const uint8_t*>(text), std::strlen(text));
}

FILE* FuzzHarness::OpenInput(const uint8_t* data, size_t size) {
  // Read-only: the bytes are never written through the stream. An empty
  // input still needs a valid buffer address.
  static uint8_t nothing[1] = {0};
  void* bytes = size == 0 ? nothing : const_cast<uint8_t*>(data);
  FILE* file = fmemopen(bytes, size, "r");
  if (file == nullptr) Fail("harness", "cannot open the input as a file");
  return file;
}

FILE* FuzzHarness::OpenInput(const char* text) {
  return OpenInput(reinterpret_cast<const uint8_t*>(text), std::strlen(text));
}

void FuzzHarness::StartAccounting() {
  DRUVMemoryManager::Start();
  DRUVMemoryManager::SetTraceAllocations(false);
}

void FuzzHarness::CheckAccounting(const char* target) {
  long balance = DRUVMemoryManager::GetAllocationBalance();
  if (balance != 0) {
    char message[96];
    std::snprintf(message, sizeof message, "memory accounting off balance by %ld", balance);
    Fail(target, message);
  }
  // The dump would land in the working folder, which is the scratch folder.
  if (access(DRUVMemoryManager::DUMP_FILE_NAME, F_OK) == 0) {
    std::fprintf(stderr, "--- %s\n", DRUVMemoryManager::DUMP_FILE_NAME);
    if (FILE* dump = std::fopen(DRUVMemoryManager::DUMP_FILE_NAME, "r")) {
      char line[512];
      while (std::fgets(line, sizeof line, dump) != nullptr) std::fputs(line, stderr);
      std::fclose(dump);
    }
    Fail(target, "the engine wrote its memory-accounting dump");
  }
}

void FuzzHarness::Fail(const char* target, const char* message) {
  std::fprintf(stderr, "fuzz target %s: %s\n", target, message);
  std::fflush(stderr);
  std::abort();
}

DRUVXMLNode* FuzzHarness::NextInDocument(DRUVXMLNode* node) {
  // For a node A with children B and C, the call on B gives C, and on C it climbs to A and gives
  // A's next sibling, or null.
  if (node->GetFirstChild() != nullptr) return node->GetFirstChild();
  while (node != nullptr && node->GetNextSibling() == nullptr) node = node->GetParent();
  return node != nullptr ? node->GetNextSibling() : nullptr;
}
