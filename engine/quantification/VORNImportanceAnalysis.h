#pragma once
// The importance factors of a handle's basic events at a mission time. The
// analysis holds the top-event probability P and, for each basic event of
// the handle's list (in its order), the event's probability p, its marginal
// importance factor M (the derivative of P with respect to p, 0 for an
// event of no cutset) and its number of occurrences in the cutsets. Every
// other factor derives from these three figures:
//   Pr|1 = P - p*M + M,  Pr|0 = P - p*M,
//   CIF = p*M / P,  DIF = p*Pr|1 / P,  RAW = Pr|1 / P,  FV = (P - Pr|0) / P
//   (each 0 when P is 0),  RRW = P / Pr|0 (0 when Pr|0 is 0).
// The guards compare with exact zero. The static forms compute a factor
// from given figures, for events the analysis does not list.
//
// A computation also stores P on the top event and each M on its basic
// event (VORNEvent::GetMarginalImportanceFactor), where the model's readers
// find them; the probabilities are stored there by the handle.
//
// Without evaluator (a system handle) P is 0 and every M and count 0; the
// events' own factors are then left as they are.
//
// Counted as "VORNImportanceAnalysis".

#include <cstddef>
#include <unordered_map>
#include <vector>

class VORNEvent;
class VORNHandle;
class VORNTopEventEvaluator;

class VORNImportanceAnalysis {
 public:
  // Neither is owned; both must outlive the analysis (evaluator may be
  // null).
  VORNImportanceAnalysis(VORNHandle* handle, VORNTopEventEvaluator* evaluator);
  ~VORNImportanceAnalysis();
  VORNImportanceAnalysis(const VORNImportanceAnalysis&) = delete;
  VORNImportanceAnalysis& operator=(const VORNImportanceAnalysis&) = delete;

  VORNHandle* GetHandle() const { return handle_; }
  VORNEvent* GetTopEvent() const;
  void SetEvaluator(VORNTopEventEvaluator* evaluator) { evaluator_ = evaluator; }

  // The probabilities of the basic events at t, then P and the figures of
  // each basic event of the handle's list.
  void Compute(double t);

  double GetMissionTime() const { return missionTime_; }
  double GetTopEventProbability() const { return probability_; }

  // ---- The basic events, by position 0..n-1 in the handle's list at the last computation ----
  int GetNumberOfBasicEvents() const { return static_cast<int>(rows_.size()); }
  VORNEvent* GetBasicEvent(int i) const { return rows_[static_cast<size_t>(i)].event; }
  // The position of the event, or -1 when the analysis does not list it.
  int FindBasicEvent(const VORNEvent* event) const;
  double GetProbabilityOfBasicEvent(int i) const { return rows_[static_cast<size_t>(i)].p; }
  double GetMarginalImportanceFactorOfBasicEvent(int i) const {
    return rows_[static_cast<size_t>(i)].m;
  }
  int GetNumberOfOccurrencesOfBasicEvent(int i) const {
    return rows_[static_cast<size_t>(i)].occurrences;
  }
  // Pr|1 (value true) or Pr|0 (value false).
  double GetConditionalProbabilityOfBasicEvent(int i, bool value) const;
  double GetCriticalImportanceFactorOfBasicEvent(int i) const;
  double GetDiagnosisImportanceFactorOfBasicEvent(int i) const;
  double GetRiskAchievementWorthOfBasicEvent(int i) const;
  double GetRiskReductionWorthOfBasicEvent(int i) const;
  double GetFussellVeselyImportanceFactorOfBasicEvent(int i) const;

  // ---- The factors from P, p and M --------------------------------------------------------
  static double ComputeConditionalProbability(double P, double p, double M, bool value);
  static double ComputeCriticalImportanceFactor(double P, double p, double M);
  static double ComputeDiagnosisImportanceFactor(double P, double p, double M);
  static double ComputeRiskAchievementWorth(double P, double p, double M);
  static double ComputeRiskReductionWorth(double P, double p, double M);
  static double ComputeFussellVeselyImportanceFactor(double P, double p, double M);

 private:
  struct Row {
    VORNEvent* event;
    double p;
    double m;
    int occurrences;
  };

  VORNHandle* handle_ = nullptr;                 // not owned
  VORNTopEventEvaluator* evaluator_ = nullptr;   // not owned
  double missionTime_ = 0;
  double probability_ = 0;
  std::vector<Row> rows_;
  std::unordered_map<const VORNEvent*, int> rowOfEvent_;
  std::vector<double> factors_;  // by MCS index, from the evaluator
};
