// The exact top-event probability of one model by binary decision diagrams,
// built from the systems of equations as `build system` makes them.
//
//   vorn-exact MODEL TOP [--budget NODES] [--collect NODES] [--modules] [--order K] [--repeat N]
//
// Loads the model, runs the rewriting steps and the module detection in the
// order of the build system command, checks the normal form, builds the
// systems (modules as input variables), computes the basic-event
// probabilities at mission time 0, builds the diagrams (under the order of
// kind K alone with --order, see VORNBDDOrder) and evaluates them.
// Prints the exact probability, the nodes of the diagrams, the orders
// chosen (with --modules, one line per module), the times of the build
// (rewriting included, then the diagrams alone), of one evaluation and of
// the importance of every basic event (the mean of N runs with --repeat),
// the whole run and the peak resident memory. Exit status 1 when the model
// cannot be read, a check fails or a diagram passes the budget.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/bdd/VORNBDDBuilder.h"
#include "engine/bdd/VORNBDDEvaluator.h"
#include "engine/bdd/VORNBDDOrder.h"
#include "engine/interpreter/VORNChecker.h"
#include "engine/interpreter/VORNInterpreter.h"
#include "engine/mcs/VORNSystem.h"
#include "engine/mcs/VORNSystemBuilder.h"
#include "engine/model/VORNEvent.h"
#include "engine/model/VORNModel.h"
#include "engine/quantification/VORNHandle.h"
#include "engine/reader/VORNParser.h"
#include "engine/rewriter/VORNRewriter.h"
#include "support/core/DRUVMemoryManager.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

VORNSystem* FindSystem(VORNEvent* module, const char* name) {
  VORNHandle* handle = module->GetHandle(name);
  return handle != nullptr ? handle->GetSystem() : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: vorn-exact MODEL TOP [--budget NODES] [--collect NODES] [--modules] [--order K] [--repeat N]\n");
    return 2;
  }
  Clock::time_point run = Clock::now();
  DRUVMemoryManager::Start();
  std::uint32_t budget = VORNBDDBuilder::DEFAULT_BUDGET;
  std::uint32_t collect = VORNBDDBuilder::COLLECTION_THRESHOLD;
  bool listModules = false;
  int repeat = 1;
  unsigned orders = ~0u;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--budget") == 0 && i + 1 < argc) {
      budget = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (std::strcmp(argv[i], "--collect") == 0 && i + 1 < argc) {
      collect = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (std::strcmp(argv[i], "--modules") == 0) {
      listModules = true;
    } else if (std::strcmp(argv[i], "--order") == 0 && i + 1 < argc) {
      orders = 1u << std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
      repeat = std::max(1, std::atoi(argv[++i]));
    }
  }

  int error = 0;
  auto* interpreter = new VORNInterpreter();
  VORNModel* model = interpreter->GetModel();
  VORNRewriter* rewriter = interpreter->GetRewriter();
  interpreter->GetParser()->DownloadModel(error, argv[1], model);
  VORNEvent* top = error == 0 ? model->LookForEvent(argv[2]) : nullptr;
  if (top == nullptr) {
    std::fprintf(stderr, "vorn-exact: no model or no event %s\n", argv[2]);
    delete interpreter;
    return 1;
  }
  Clock::time_point start = Clock::now();
  rewriter->Normalize(error, model, top, false);
  rewriter->DetectModules(error, model, top);
  rewriter->GroupChildren(error, model, top);
  interpreter->GetChecker()->CheckDefinitions(error, model);
  interpreter->GetChecker()->CheckNormalForm(error, model, top);
  if (error != 0) {
    delete interpreter;
    return 1;
  }
  interpreter->GetSystemBuilder()->BuildSystem(model, top, "system", true);
  model->ComputeProbabilitiesOfBasicEvents(0);
  double systems = Seconds(start);

  start = Clock::now();
  auto* builder = new VORNBDDBuilder(budget);
  builder->SetSystemFinder(FindSystem);
  builder->SetOrders(orders);
  builder->SetCollectionThreshold(collect);
  auto* evaluator = new VORNBDDEvaluator();
  builder->Build(error, top->GetHandle("system")->GetSystem(), "system", evaluator);
  double diagrams = Seconds(start);
  if (error != 0) {
    VORNEvent* failed = builder->GetFailedModule();
    std::fprintf(stderr, "vorn-exact: the diagram of %s passes the budget of %u nodes (%u reached)\n",
                 failed != nullptr ? failed->GetName() : "?", budget, builder->GetFailedNodes());
    delete evaluator;
    delete builder;
    delete interpreter;
    return 1;
  }

  start = Clock::now();
  for (int i = 0; i < repeat; ++i) evaluator->ComputeProbability();
  double evaluation = Seconds(start) / repeat;
  start = Clock::now();
  for (int i = 0; i < repeat; ++i) evaluator->ComputeImportance();
  double importance = Seconds(start) / repeat;

  int chosen[VORNBDDOrder::NUMBER_OF_KINDS] = {};
  std::uint32_t largest = 0;
  int modules = evaluator->GetNumberOfModules();
  for (int m = 0; m < modules; ++m) {
    int order = evaluator->GetOrder(m);
    if (order >= 0 && order < VORNBDDOrder::NUMBER_OF_KINDS) ++chosen[order];
    largest = std::max(largest, evaluator->GetNumberOfArenaNodes(m));
    if (listModules) {
      VORNEvent* event = evaluator->GetModuleEvent(m);
      std::printf("module %-12s inputs %4d  nodes %8u  arena %9u  order %s\n",
                  event != nullptr ? event->GetName() : "?", evaluator->GetNumberOfInputs(m),
                  evaluator->GetNumberOfNodes(m), evaluator->GetNumberOfArenaNodes(m),
                  VORNBDDOrder::GetName(order));
    }
  }
  std::printf("probability %.9g\n", evaluator->GetProbability());
  std::printf("diagrams %d  nodes %llu  largest arena %u  made %llu  collections %llu  basic events %d\n",
              modules, static_cast<unsigned long long>(evaluator->GetNumberOfNodes()), largest,
              static_cast<unsigned long long>(builder->GetManager()->GetNumberOfNodesMade()),
              static_cast<unsigned long long>(builder->GetManager()->GetNumberOfCollections()),
              evaluator->GetNumberOfLeaves());
  std::printf("orders:");
  for (int kind = 0; kind < VORNBDDOrder::NUMBER_OF_KINDS; ++kind) {
    std::printf(" %s %d", VORNBDDOrder::GetName(kind), chosen[kind]);
  }
  std::printf("\nsystems %.4f s  diagrams %.4f s  evaluation %.6f s  importance %.6f s\n", systems,
              diagrams, evaluation, importance);
  delete evaluator;
  delete builder;
  delete interpreter;
  DRUVMemoryManager::Stop();
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  std::printf("run %.4f s  peak %.1f MB\n", Seconds(run), usage.ru_maxrss / 1024.0);
  return 0;
}
