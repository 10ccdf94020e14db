#pragma once
// The importance factors of a handle's basic events at a mission time. The
// analysis holds the top-event probability P and, for each basic event of
// the handle's list (in its order), the event's probability p, its marginal
// importance factor M (the derivative of P with respect to p, 0 for an
// event of no cutset), its conditional probabilities Pr|1 and Pr|0 (P with
// the event certain, and impossible) and its number of occurrences in the
// cutsets. The evaluator gives P, M and the conditional probabilities; a
// method whose probability is linear in each event's (the rare-event sum)
// leaves the latter to the linear form
//   Pr|1 = P - p*M + M,  Pr|0 = P - p*M.
// Every other factor derives from these figures:
//   CIF = p*M / P,  DIF = p*Pr|1 / P,  RAW = Pr|1 / P,  FV = (P - Pr|0) / P
//   (each 0 when P is 0),  RRW = P / Pr|0 (0 when Pr|0 is 0).
// The guards compare with exact zero. The static forms compute a factor
// from given figures, for events the analysis does not list: from P, p and
// M by the linear form, or from the conditional probabilities.
//
// A computation also stores P on the top event and each M on its basic
// event (VORNEvent::GetMarginalImportanceFactor), where the model's readers
// find them; the probabilities are stored there by the handle.
//
// The numbers of occurrences are those of the handle's cutsets: 0 for
// every event of a handle without cutsets (the system handle that the
// exact method quantifies).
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

  // ---- The factors from P, p and M, by the linear form ----------------------------------------
  static double ComputeConditionalProbability(double P, double p, double M, bool value);
  static double ComputeCriticalImportanceFactor(double P, double p, double M);
  static double ComputeDiagnosisImportanceFactor(double P, double p, double M);
  static double ComputeRiskAchievementWorth(double P, double p, double M);
  static double ComputeRiskReductionWorth(double P, double p, double M);
  static double ComputeFussellVeselyImportanceFactor(double P, double p, double M);
  // ---- The factors from P, p and the conditional probabilities ------------------------------
  static double DiagnosisImportanceFactor(double P, double p, double ifTrue);
  static double RiskAchievementWorth(double P, double ifTrue);
  static double RiskReductionWorth(double P, double ifFalse);
  static double FussellVeselyImportanceFactor(double P, double ifFalse);

 private:
  struct Row {
    VORNEvent* event;
    double p;
    double m;
    int occurrences;
    double ifTrue;   // Pr|1
    double ifFalse;  // Pr|0
  };

  VORNHandle* handle_ = nullptr;                 // not owned
  VORNTopEventEvaluator* evaluator_ = nullptr;   // not owned
  double missionTime_ = 0;
  double probability_ = 0;
  std::vector<Row> rows_;
  std::unordered_map<const VORNEvent*, int> rowOfEvent_;
  // By the evaluator's leaf index: the marginal importance factors and the
  // conditional probabilities (empty for a linear method).
  std::vector<double> factors_;
  std::vector<double> ifTrue_;
  std::vector<double> ifFalse_;
};
