#pragma once
// The top-event probability of a handle at a mission time: the handle's
// basic events get their probabilities from their distributions at that
// date (VORNHandle::ComputeProbabilitiesOfBasicEvents), then the evaluator
// gives the top event's. The analysis holds the date and the probability of
// its last computation; the probability is also stored on the top event
// (VORNEvent::GetProbability), where the handle's readers find it.
//
// The uncertainty and curve analyses compute their samples and points
// through this one, whose figures are then those of their last try or
// date. A computation costs the evaluations of the parameters
// and distributions and one evaluation of the top event (one virtual call),
// and allocates nothing.
//
// Without evaluator (the handle of a system of equations, which has no
// cutsets to quantify) the probability is 0.
//
// Counted as "VORNProbabilityAnalysis".

class VORNEvent;
class VORNHandle;
class VORNTopEventEvaluator;

class VORNProbabilityAnalysis {
 public:
  // Neither is owned; both must outlive the analysis (evaluator may be
  // null).
  VORNProbabilityAnalysis(VORNHandle* handle, VORNTopEventEvaluator* evaluator);
  ~VORNProbabilityAnalysis();
  VORNProbabilityAnalysis(const VORNProbabilityAnalysis&) = delete;
  VORNProbabilityAnalysis& operator=(const VORNProbabilityAnalysis&) = delete;

  VORNHandle* GetHandle() const { return handle_; }
  VORNEvent* GetTopEvent() const;
  VORNTopEventEvaluator* GetEvaluator() const { return evaluator_; }
  // The method that answers from now on (null: none, probability 0).
  void SetEvaluator(VORNTopEventEvaluator* evaluator) { evaluator_ = evaluator; }

  // The probabilities of the basic events at t, then the top event's;
  // returns it.
  double Compute(double t);

  // The date and result of the last computation (0 and 0 before).
  double GetMissionTime() const { return missionTime_; }
  double GetTopEventProbability() const { return probability_; }

 private:
  VORNHandle* handle_ = nullptr;                 // not owned
  VORNTopEventEvaluator* evaluator_ = nullptr;   // not owned
  double missionTime_ = 0;
  double probability_ = 0;
};
