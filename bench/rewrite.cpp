// Times each rewriting step on one model, to see how each grows with the
// size of the top event's cone.
//
//   vorn-rewrite MODEL TOP [minimal-cutsets]
//
// Loads the model, then runs model completion, the expansion of common cause
// groups, the six normalization steps, module detection and children
// grouping (in the order of build system, or of build minimal-cutsets with
// the third argument) and the normal-form check, and prints one line per
// step: its name, its processor time in seconds and the number of events in
// the cone afterwards. Exit status 1 when the model cannot be read or a
// check fails.

#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

#include "engine/interpreter/VORNChecker.h"
#include "engine/interpreter/VORNInterpreter.h"
#include "engine/model/VORNEvent.h"
#include "engine/model/VORNModel.h"
#include "engine/reader/VORNParser.h"
#include "engine/rewriter/VORNRewriter.h"
#include "support/core/DRUVMemoryManager.h"

namespace {

double Seconds(std::clock_t from) { return static_cast<double>(std::clock() - from) / CLOCKS_PER_SEC; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: vorn-rewrite MODEL TOP [minimal-cutsets]\n");
    return 2;
  }
  bool cutsetOrder = argc > 3 && std::strcmp(argv[3], "minimal-cutsets") == 0;
  DRUVMemoryManager::Start();
  int error = 0;
  auto* interpreter = new VORNInterpreter();
  VORNModel* model = interpreter->GetModel();
  VORNRewriter* rewriter = interpreter->GetRewriter();

  std::clock_t start = std::clock();
  interpreter->GetParser()->DownloadModel(error, argv[1], model);
  VORNEvent* top = error == 0 ? model->LookForEvent(argv[2]) : nullptr;
  if (top == nullptr) {
    std::fprintf(stderr, "vorn-rewrite: no model or no event %s\n", argv[2]);
    delete interpreter;
    return 1;
  }
  std::printf("%-28s %9.3f %9d\n", "load", Seconds(start), model->GetNumberOfEvents());

  using Step = std::function<void()>;
  std::vector<std::pair<const char*, Step>> steps = {
      {"complete", [&] { model->Complete(); }},
      {"expand-ccf-groups", [&] { model->ExpandCCFGroups(); }},
      {"normalize-connectives", [&] { rewriter->NormalizeConnectives(error, model, top); }},
      {"propagate-constants", [&] { rewriter->PropagateConstants(error, model, top); }},
      {"dereference-variables", [&] { rewriter->DereferenceVariables(error, model, top); }},
      {"modularize-singletons", [&] { rewriter->ModularizeSingletons(error, model, top); }},
      // Both in one pass, as the normalize command runs them.
      {"coalesce-gates", [&] { rewriter->CoalesceGatesWithoutDuplicates(error, model, top); }},
  };
  std::pair<const char*, Step> detect{"detect-modules",
                                      [&] { rewriter->DetectModules(error, model, top); }};
  std::pair<const char*, Step> group{"group-children",
                                     [&] { rewriter->GroupChildren(error, model, top); }};
  steps.push_back(cutsetOrder ? group : detect);
  steps.push_back(cutsetOrder ? detect : group);
  steps.push_back({"check-normal-form", [&] {
                     interpreter->GetChecker()->CheckNormalForm(error, model, top);
                   }});

  std::vector<VORNEvent*> cone;
  for (auto& [name, step] : steps) {
    start = std::clock();
    step();
    double seconds = Seconds(start);
    cone.clear();
    VORNRewriter::CollectCone(top, cone);
    std::printf("%-28s %9.3f %9zu\n", name, seconds, cone.size());
  }
  delete interpreter;
  DRUVMemoryManager::Stop();
  return error;
}
