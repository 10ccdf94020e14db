#pragma once
// The minimal cutsets of a top event under a cutoff, modules first: the
// one computation behind the build command, and what the tests and the
// benchmarks run.
//
// The top event's system (VORNSystemBuilder, with the modules as input
// variables, each module with a system of its own under the same name) is
// taken in three steps:
//  1. each module variable of the top system, in the system's name order:
//     the search of the module's system into the module's cutsets; the sum
//     of their probabilities becomes the variable's probability, and the
//     highest of them its highest cutset probability, which is what the top
//     search and the cutoff weigh the module with;
//  2. the search of the top system into the top event's cutsets;
//  3. the module expansion (VORNWalker::ExpandMinimalCutsets): each module
//     of the top's cutsets replaced by the module's cutsets, the cutoff
//     applied again.
// The cutsets of an event are its result of the cutsets' name: one that
// holds a minimal-cutset set receives the new cutsets besides its own; any
// other result of that name is replaced by a new set (through the keeper).
// For a top with modules, the cutsets its result holds from an earlier
// build are set aside during steps 2 and 3, and the expanded cutsets then
// join them, each once.
//
// Each search first loads the basic events' current probabilities into its
// system's input variables: they must have been computed for the mission
// time. The pipeline writes no message: the trace output (DRUVTrace), when
// set, gets its progress lines, and the listener hears, as they come, what
// a message may have to tell (see Listener); the record sums up the rest.
//
// Results are known through VORNMCSResult only: the quantification's
// handles, which this floor does not know, implement it. Counted as
// "VORNCutsetPipeline".

#include <functional>
#include <utility>
#include <vector>

class VORNCutoff;
class VORNEvent;
class VORNMCSManager;
class VORNMCSNode;
class VORNMCSSet;
class VORNModel;
class VORNSystem;
class VORNSystemBuilder;
class VORNVariable;
class VORNWalker;

class VORNCutsetPipeline {
 public:
  // The messages of a module that cannot be searched, with one %s for the
  // module's name: it has no result of the system's name, or that result
  // holds no system.
  static constexpr const char* NO_SOURCE_HANDLE = "No source handle for module %s\n";
  static constexpr const char* SOURCE_NOT_A_SYSTEM =
      "Source handle for module %s is not a system\n";

  // What the searches saw since the start of the last build: the branches
  // and candidates the cutoff removed, the basic-event inputs loaded (each
  // search counting its own) and whether every one of them had probability
  // 0, and whether the top had cutsets until its modules were expanded.
  struct Record {
    long truncations = 0;
    int basicEvents = 0;
    bool allZero = true;
    bool expansionEmptied = false;
  };

  // Told as the build goes; an empty function hears nothing.
  struct Listener {
    // A basic event that a search loads with a probability outside [0, 1]
    // (or not a number), before the search; at every search that loads it.
    std::function<void(VORNEvent* event, double p)> probabilityOutOfRange;
    // A module that cannot be searched (message: NO_SOURCE_HANDLE or
    // SOURCE_NOT_A_SYSTEM); the build goes on with the next module, and
    // then ends with the error set.
    std::function<void(const char* message, VORNEvent* module)> moduleFailed;
    // After each search, with its event and system: the walker's observer
    // describes that search until the next one.
    std::function<void(VORNEvent* event, VORNSystem* system)> searched;
  };

  // Stores the set as the result `name` of the event, replacing a result
  // of that name; the result owns the set from then on. The quantification
  // gives one (VORNHandle::KeepMCSSet); it must be set before a search.
  using CutsetKeeper = void (*)(VORNEvent* event, const char* name, VORNMCSSet* set);

  // All three borrowed: the walker searches into the manager's trees, the
  // builder loads the probabilities.
  VORNCutsetPipeline(VORNMCSManager* manager, VORNWalker* walker, VORNSystemBuilder* builder);
  ~VORNCutsetPipeline();
  VORNCutsetPipeline(const VORNCutsetPipeline&) = delete;
  VORNCutsetPipeline& operator=(const VORNCutsetPipeline&) = delete;

  void SetCutsetKeeper(CutsetKeeper keeper) { keeper_ = keeper; }
  void SetListener(Listener listener) { listener_ = std::move(listener); }

  // The three steps above, for the top event whose result `systemName`
  // holds its system, into the results `cutsetsName`, under the cutoff.
  // The record starts anew. The manager's entry table is first grown to
  // hold every event of the model. When a module cannot be searched, the
  // other modules are, then error is set and the top is not searched.
  // The walker's observer is left describing the last search (the top's).
  void Build(int& error, VORNModel* model, VORNEvent* top, const char* systemName,
             const char* cutsetsName, VORNCutoff* cutoff);

  // One search: the system's cutsets under the cutoff into the event's
  // result `cutsetsName` (see above), added to the record. Returns the set.
  VORNMCSSet* Search(VORNModel* model, VORNEvent* event, VORNSystem* system,
                     const char* cutsetsName, VORNCutoff* cutoff);

  const Record& GetRecord() const { return record_; }

 private:
  // The set held by the event's result of that name; null when there is
  // none or it holds no set.
  static VORNMCSSet* _FindSet(VORNEvent* event, const char* name);
  // Step 1 for one module variable; false when it cannot be searched.
  bool _SearchModule(VORNModel* model, VORNVariable* variable, const char* systemName,
                     const char* cutsetsName, VORNCutoff* cutoff);
  // Steps 2 and 3, with the merge of the cutsets kept from an earlier build.
  void _SearchTop(VORNModel* model, VORNEvent* top, VORNSystem* system, const char* cutsetsName,
                  VORNCutoff* cutoff);

  VORNMCSManager* manager_ = nullptr;     // borrowed
  VORNWalker* walker_ = nullptr;          // borrowed
  VORNSystemBuilder* builder_ = nullptr;  // borrowed
  CutsetKeeper keeper_ = nullptr;
  Listener listener_;
  Record record_;
  // The module variables of the build's top system, with the sets their
  // searches filled.
  std::vector<std::pair<VORNVariable*, VORNMCSSet*>> modules_;
  // (MCS index, tree) of each module, for the expansion.
  std::vector<std::pair<int, VORNMCSNode*>> moduleTrees_;
};
