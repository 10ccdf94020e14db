// Computes the minimal cutsets of one model through the cutset pipeline of
// `build minimal-cutsets`, to time the search and measure the memory of the
// node pool.
//
//   vorn-cutsets MODEL TOP [--raw] [--no-modules] [--maximum-order K]
//                [--minimum-probability P]
//
// Loads the model, completes it, runs the rewriting steps and the module
// detection in the order of the build command (none with --raw: the model
// must then already be flat), checks the normal form, builds the systems
// (modules as input variables unless --no-modules), computes the
// basic-event probabilities at mission time 0, searches the cutsets of each
// module and of the top, and expands the modules. Prints the figures of the
// top system, the number of cutsets by order, the rare-event sum, the
// processor time of the search and of the whole run, the nodes of the pool
// and the peak resident memory, and the counters of each walk. Exit status 1 when the model cannot be read
// or a check fails.

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/interpreter/VORNChecker.h"
#include "engine/interpreter/VORNInterpreter.h"
#include "engine/mcs/VORNCutoff.h"
#include "engine/mcs/VORNCutsetPipeline.h"
#include "engine/mcs/VORNMCSManager.h"
#include "engine/mcs/VORNMCSSet.h"
#include "engine/mcs/VORNSystem.h"
#include "engine/mcs/VORNSystemBuilder.h"
#include "engine/mcs/VORNVariable.h"
#include "engine/mcs/VORNWalker.h"
#include "engine/model/VORNEvent.h"
#include "engine/model/VORNModel.h"
#include "engine/quantification/VORNHandle.h"
#include "engine/reader/VORNParser.h"
#include "engine/rewriter/VORNRewriter.h"
#include "support/core/DRUVAVLTreeCursor.h"
#include "support/core/DRUVMemoryManager.h"

namespace {

double Seconds(std::clock_t from) {
  return static_cast<double>(std::clock() - from) / CLOCKS_PER_SEC;
}

// The counters of the walk that searched the event's system.
void PrintWalk(VORNWalker* walker, VORNEvent* event, VORNSystem* system) {
  VORNWalkObserver* observer = walker->GetObserver();
  std::printf("walk %-12s gates %5d  cutsets %9ld  non-minimal %9ld  dead-ends %9ld  "
              "branchings %9ld  assignments %11ld\n",
              event->GetName(), system->GetNumberOfEquations(),
              observer->GetNumberOfMinimalCutsets(), observer->GetNumberOfNonMinimalCutsets(),
              observer->GetNumberOfDeadEnds(), observer->GetNumberOfBranchings(),
              observer->GetNumberOfAssignments());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: vorn-cutsets MODEL TOP [--raw] [--no-modules] [--maximum-order K] "
                 "[--minimum-probability P]\n");
    return 2;
  }
  std::clock_t run = std::clock();
  DRUVMemoryManager::Start();
  bool raw = false;
  bool modules = true;
  auto* cutoff = new VORNCutoff();
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--raw") == 0) {
      raw = true;
    } else if (std::strcmp(argv[i], "--no-modules") == 0) {
      modules = false;
    } else if (std::strcmp(argv[i], "--maximum-order") == 0 && i + 1 < argc) {
      cutoff->SetMaximumOrder(std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--minimum-probability") == 0 && i + 1 < argc) {
      cutoff->SetMinimumProbability(std::atof(argv[++i]));
    }
  }

  int error = 0;
  auto* interpreter = new VORNInterpreter();
  VORNModel* model = interpreter->GetModel();
  VORNRewriter* rewriter = interpreter->GetRewriter();
  interpreter->GetParser()->DownloadModel(error, argv[1], model);
  VORNEvent* top = error == 0 ? model->LookForEvent(argv[2]) : nullptr;
  if (top == nullptr) {
    std::fprintf(stderr, "vorn-cutsets: no model or no event %s\n", argv[2]);
    delete cutoff;
    delete interpreter;
    return 1;
  }
  if (raw) {
    model->Complete();
  } else {
    rewriter->Normalize(error, model, top, false);
    rewriter->GroupChildren(error, model, top);
    rewriter->DetectModules(error, model, top);
  }
  interpreter->GetChecker()->CheckNormalForm(error, model, top);
  if (error != 0) {
    delete cutoff;
    delete interpreter;
    return 1;
  }

  std::clock_t start = std::clock();
  model->ComputeProbabilitiesOfBasicEvents(0);
  interpreter->GetSystemBuilder()->BuildSystem(model, top, "system", modules);
  VORNSystem* system = top->GetHandle("system")->GetSystem();
  auto* walker = new VORNWalker(interpreter->GetMCSManager());
  auto* pipeline =
      new VORNCutsetPipeline(interpreter->GetMCSManager(), walker, interpreter->GetSystemBuilder());
  pipeline->SetCutsetKeeper(VORNHandle::KeepMCSSet);
  VORNCutsetPipeline::Listener listener;
  listener.searched = [walker](VORNEvent* event, VORNSystem* searched) {
    PrintWalk(walker, event, searched);
  };
  pipeline->SetListener(std::move(listener));
  pipeline->Build(error, model, top, "system", "MCS", cutoff);
  delete pipeline;
  double search = Seconds(start);
  if (error != 0) {
    std::fprintf(stderr, "vorn-cutsets: a module of %s has no system\n", argv[2]);
    delete walker;
    delete cutoff;
    delete interpreter;
    return 1;
  }

  VORNHandle* handle = top->GetHandle("MCS");
  start = std::clock();
  handle->ComputeTopEventProbability(0);
  double quantification = Seconds(start);
  VORNMCSSet* set = handle->GetMCSSet();
  int* orders = nullptr;
  int highest = 0;
  int total = 0;
  set->ComputeOrdersOfMinimalCutsets(orders, highest, total);
  std::printf("gates %d  basic-events %d  modules %d\n", system->GetNumberOfEquations(),
              system->GetNumberOfAtomicVariables() - system->GetNumberOfModules(),
              system->GetNumberOfModules());
  std::printf("minimal cutsets %d:", total);
  for (int k = 1; k <= highest; ++k) std::printf(" %d", orders[k]);
  std::printf("\nprobability %g\n", top->GetProbability());
  std::printf("search %.3f s  quantification %.3f s  pool %ld nodes\n", search, quantification,
              interpreter->GetMCSManager()->GetNodeTable()->GetNumberOfNodes());
  // Where the nodes go: the top tree, the trees kept by the modules'
  // handles, and the rest of the pool (free nodes).
  int topNodes = 0;
  long moduleNodes = 0;
  interpreter->GetMCSManager()->ComputeSizeOfTree(set->GetRootNode(), topNodes);
  DRUVAVLTreeCursor* cursor = system->NewCursorOnDictionary();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    auto* variable = static_cast<VORNVariable*>(cursor->GetItem());
    if (!VORNSystem::IsModuleVariable(variable)) continue;
    VORNHandle* moduleHandle = variable->GetEvent()->GetHandle("MCS");
    if (moduleHandle == nullptr || moduleHandle->GetMCSSet() == nullptr) continue;
    int n = 0;
    interpreter->GetMCSManager()->ComputeSizeOfTree(moduleHandle->GetMCSSet()->GetRootNode(), n);
    moduleNodes += n;
  }
  delete cursor;
  std::printf("nodes: top tree %d (%.2f per cutset), module trees %ld\n", topNodes,
              total > 0 ? static_cast<double>(topNodes) / total : 0.0, moduleNodes);
  delete[] orders;
  delete walker;
  delete cutoff;
  delete interpreter;
  DRUVMemoryManager::Stop();
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  std::printf("run %.3f s  peak %.1f MB\n", Seconds(run), usage.ru_maxrss / 1024.0);
  return 0;
}
