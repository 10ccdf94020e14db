#include "engine/mcs/VORNMCSNodePage.h"

#include <cstdlib>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "engine/mcs/VORNMCSNode.h"
#include "support/core/DRUVMemoryManager.h"

namespace {
// Pages of this size or more are aligned on it, so that the kernel can back
// them with huge pages: a large search touches hundreds of megabytes of
// nodes, and taking them 4 KB at a time costs a page fault each.
constexpr size_t kHugePage = 2 * 1024 * 1024;
}  // namespace

// The nodes are left unconstructed: the node table resets each one as it
// threads it on the free list, in the same pass.
VORNMCSNodePage::VORNMCSNodePage(VORNMCSNodeTable* table, int size) : table_(table), size_(size) {
  DRUVMemoryManager::TraceNew(this, "VORNMCSNodePage");
  size_t bytes = static_cast<size_t>(size) * sizeof(VORNMCSNode);
  void* memory = nullptr;
  if (bytes >= kHugePage) {
    memory = std::aligned_alloc(kHugePage, (bytes + kHugePage - 1) / kHugePage * kHugePage);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (memory != nullptr) madvise(memory, bytes, MADV_HUGEPAGE);
#endif
  } else {
    memory = std::malloc(bytes);
  }
  nodes_ = static_cast<VORNMCSNode*>(memory);
  if (nodes_ == nullptr) size_ = 0;
}

VORNMCSNodePage::~VORNMCSNodePage() {
  std::free(nodes_);
  DRUVMemoryManager::TraceDelete(this, "VORNMCSNodePage");
}
