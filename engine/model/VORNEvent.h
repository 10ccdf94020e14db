#pragma once
// An event of the fault tree: a named variable (VORNBaseVariable) that is a
// gate, a basic event, a house event or not yet known.
//
// A gate-type event is defined by a VORNGate formula (its definition); a
// basic event carries a probability distribution (a VORNStochasticExpression
// created by the model). Types only move forward while a model is read and
// completed: UNKNOWN to any other type when a reference or definition says
// what the event is, HOUSE_EVENT to GATE when a house event receives its
// constant, BASIC_EVENT to GATE when a common cause group member is expanded,
// UNKNOWN to BASIC_EVENT at completion.
//
// The event also holds the results of the later stages: its variable in the
// current Boolean system (not owned), its index in the minimal-cutset tables,
// the named handles on results built for it (owned), its probability,
// unconditional failure intensity and marginal importance factor, and the
// three-valued value used to justify cutsets.
//
// Deleting an event deletes its definition, its handles, its distribution
// and its measure.
// Counted as "VORNEvent".

#include "engine/model/VORNBaseVariable.h"
#include "engine/model/VORNResult.h"
#include "support/core/DRUVAVLTree.h"

class DRUVMeasure;
class VORNCCFGroup;
class VORNGate;
class VORNHandle;
class VORNModel;
class VORNStochasticExpression;
class VORNVariable;

class VORNEvent : public VORNBaseVariable {
 public:
  enum Type : int {
    UNKNOWN = 0,      // referenced only as "event" so far
    GATE = 1,         // defined, or to be defined, by a gate formula
    BASIC_EVENT = 2,  // carries a probability distribution
    HOUSE_EVENT = 3,  // set to true or false
  };
  // Three-valued logic of gates and events.
  enum Value : int {
    VALUE_FALSE = 0,
    VALUE_TRUE = 1,
    VALUE_UNDETERMINED = 2,
  };

  // Attribute of events whose definition is a module: a pointer to the
  // module record kept by the module detection.
  static constexpr const char* MODULE_RECORD = "__MODULE_RECORD__";
  // Integer attribute of the events of a cone whose parents were counted
  // (VORNAnalyzer): how many times the formulas of the cone refer to the
  // event. An event without it counts 0.
  static constexpr const char* NUMBER_OF_PARENTS = "__NUMBER_OF_PARENTS__";

  // Used by VORNModel::AddEvent; the model is not owned.
  VORNEvent(VORNModel* model, const char* name, int type);
  ~VORNEvent() override;
  // Deleter for containers.
  static void Delete(void* item);

  VORNModel* GetModel() const { return model_; }
  int GetType() const { return type_; }
  void SetType(int type) { type_ = type; }
  // Difference of the type codes.
  int CompareType(int type) const { return type_ - type; }
  // Filter form: the key points to an int type code; 0 when equal.
  static int CompareType(void* item, void* key);

  VORNGate* GetDefinition() const;
  // Deletes the old definition, adopts the new one and makes the event a
  // gate-type event, whatever it was (also for a constant: a house event
  // given its value becomes a gate-type event).
  void SetDefinition(VORNGate* gate);

  VORNStochasticExpression* GetProbabilityDistribution() const { return distribution_; }
  // Deletes the previous distribution through the model; the new one (null
  // for none) is owned.
  void SetProbabilityDistribution(VORNStochasticExpression* expression);

  // ---- Results of the later stages -------------------------------------------
  VORNVariable* GetVariable() const { return variable_; }
  void SetVariable(VORNVariable* variable) { variable_ = variable; }
  int GetMCSIndex() const { return mcsIndex_; }
  void SetMCSIndex(int index) { mcsIndex_ = index; }
  VORNCCFGroup* GetCCFGroup() const { return ccfGroup_; }
  void SetCCFGroup(VORNCCFGroup* group) { ccfGroup_ = group; }
  double GetProbability() const { return probability_; }
  void SetProbability(double p) { probability_ = p; }
  double GetUnconditionalFailureIntensity() const { return unconditionalFailureIntensity_; }
  void SetUnconditionalFailureIntensity(double w) { unconditionalFailureIntensity_ = w; }
  double GetMarginalImportanceFactor() const { return marginalImportanceFactor_; }
  void SetMarginalImportanceFactor(double m) { marginalImportanceFactor_ = m; }
  int GetValue() const { return value_; }
  void SetValue(int value) { value_ = value; }
  int GetLocalReferenceCount() const { return localReferenceCount_; }
  void SetLocalReferenceCount(int count) { localReferenceCount_ = count; }
  // Where the definition of a gate was read: the file (kept by the model;
  // null when unknown) and the line of its element (0 when unknown, as for
  // the gates that the rewriting makes).
  const char* GetDefinitionFile() const { return definitionFile_; }
  int GetDefinitionLine() const { return definitionLine_; }
  void SetDefinitionPlace(const char* file, int line) {
    definitionFile_ = file;
    definitionLine_ = line;
  }
  bool IsSingleton() const { return singleton_; }
  void SetSingleton(bool singleton) { singleton_ = singleton; }
  // The sample measure of sensitivity analysis; null until created.
  DRUVMeasure* GetMeasure() const { return measure_; }
  // Creates the measure when absent (named after the event, referring to
  // it), resets it, then gives it a quantilizer sized for that many
  // quantiles, or none when the number is 0, and likewise a bin table.
  // Non-zero numbers must lie within 1..DRUVMeasure::MAXIMUM_SIZE.
  void ResetMeasure(int numberOfQuantiles, int numberOfBins);

  // ---- Parent count -------------------------------------------------------------
  int GetNumberOfParents() const;
  void IncrementNumberOfParents();
  // Removes the attribute.
  void ResetNumberOfParents();

  // ---- Handles: named results built for this event ------------------------------
  // The event keeps its results (VORNResult, owned) ordered by name and
  // knows them only as results. The handle forms below are templates so
  // that they are compiled where they are used, by code that knows the
  // handle class (VORNHandle by default); the model itself never does.
  //
  // Delete the result of that name, if any, then create and keep a new
  // handle on the content (the handle owns it: a minimal-cutset set or a
  // system).
  template <class Handle = VORNHandle, class Content>
  Handle* NewHandle(const char* name, Content* content) {
    DeleteHandle(name);
    auto* handle = new Handle(this, name, content);
    AddResult(handle);
    return handle;
  }
  // Null when there is none of that name; the result must be a Handle.
  template <class Handle = VORNHandle>
  Handle* GetHandle(const char* name) const {
    return static_cast<Handle*>(GetResult(name));
  }
  // Keeps the result (owned from now on); no result of its name may be kept
  // already.
  void AddResult(VORNResult* result);
  // Null when there is none of that name.
  VORNResult* GetResult(const char* name) const;
  void DeleteHandle(const char* name);
  void DeleteHandles();
  // The results in name order (VORNResult*, owned by the event).
  DRUVAVLTree* GetHandles() const { return &handles_; }

  // ---- Quantities ----------------------------------------------------------------
  // With a distribution: evaluates it at mission time t, storing the
  // probability (clamped into [0, 1]) and the unconditional failure
  // intensity. Without one: probability 1, intensity 0.
  void ComputeProbabilityAndUnconditionalFailureIntensityOfBasicEvent(double t);

  // Three-valued evaluation: an event with a definition takes the value of
  // its formula (events it refers to must have their values already); an
  // event without one keeps its value. Returns the value.
  int ComputeValue();

  // Counts the references to every event inside the tree below this one:
  // each event reached gets the number of times it is referred to (this
  // event counts 1) and loses its singleton flag. Uses the visit marks and
  // clears them.
  void ResetLocalReferenceCounts();

 private:
  VORNModel* model_ = nullptr;  // not owned
  int type_ = UNKNOWN;
  VORNStochasticExpression* distribution_ = nullptr;  // owned
  VORNVariable* variable_ = nullptr;                  // not owned
  int mcsIndex_ = 0;
  mutable DRUVAVLTree handles_;       // of VORNResult*, owned (const queries search it)
  VORNCCFGroup* ccfGroup_ = nullptr;  // not owned
  double probability_ = 0;
  double unconditionalFailureIntensity_ = 0;
  double marginalImportanceFactor_ = 0;
  DRUVMeasure* measure_ = nullptr;  // owned; created on demand
  int value_ = VALUE_FALSE;
  int localReferenceCount_ = 0;
  bool singleton_ = false;
  int definitionLine_ = 0;
  const char* definitionFile_ = nullptr;  // not owned; kept by the model
};
