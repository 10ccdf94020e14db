#pragma once
// The probability of a union of cut sets, by a decision diagram built and
// summed one level at a time, from the top.
//
// The variables (basic events) are known by their level, 0 at the top. A
// node of level k stands for what is left of the union once the variables
// above k are decided: the minimal cut sets of that residual function, each
// the part of an input cut set below k (a "suffix"; equal suffixes of
// different cut sets are one). Its mass is the probability of the decisions
// that lead to it, summed over every path. Deciding the variable of level k
// sends a node's mass, times p, to the node where that variable is true
// (the suffixes that start with it lose their first variable; one that
// becomes empty makes the union certain, and suffixes that now hold another
// one are absorbed) and, times 1 - p, to the node where it is false (the
// suffixes that start with it are gone; none left means the union is
// impossible). The nodes of a level are made unique by their set of
// suffixes, so the diagram shares every residual function that two paths
// reach. Certain nodes add their mass to the result; when every level is
// decided nothing is left.
//
// Bounding. The residual function of a node has a probability between lo
// and hi: lo is its most probable suffix (or, where it matters, see Limits,
// the union of suffixes that share no event), hi the min-cut upper bound
// 1 - prod(1 - q) over its suffixes, which holds for a union of cut sets over
// independent events. A node can be left undeveloped: its mass m times lo
// goes to the lower bound of the result, and m (hi - lo) to the gap between
// the lower and the upper bound. A node with one suffix has lo = hi and is
// summed exactly this way. Other nodes are left only within a budget of
// gap: `precision` times a lower bound of the result (the larger of a
// second-order inclusion-exclusion bound of the input and of the lower bound
// reached so far), shared equally among the levels and, within a level,
// among its nodes. A level is bounded when it has doubled since the last
// bounded one or must shrink (below), as bounding costs a pass over every
// suffix of every node. With probabilities of a few percent and less, most
// nodes of a dense input carry a negligible mass and the diagram stays
// narrow.
//
// Limits. A level holds at most as many nodes as `limiteOctets` bytes allow
// (see Memory), and one computation develops at most `limiteTravail` nodes
// in all. After a level is built, its nodes beyond the smaller of half the
// first limit (each gives at most two below) and an equal share of the
// developments left among the levels left are left undeveloped as above
// whatever the budget, smallest gaps first, with lo raised to the union of
// suffixes that share no event; the result says so. Its bounds stay valid,
// only further apart.
//
// Memory: two levels of nodes, each node a set of suffixes (one bit per
// distinct suffix of the input, W 64-bit words in all) and a mass, a hash
// table of the level being built and the arrays that bound nodes: 16 W + 53
// bytes per node of the widest level; plus a table of the suffixes that hold
// each suffix, W words per suffix. The arrays grow by doubling as the
// levels widen; the inner loops allocate nothing. Time: for each level
// where some suffix starts, a pass over its nodes, linear in their number
// times W, and when bounded a pass over their suffixes; no recursion.

#include <cstdint>
#include <vector>

class Diagramme {
 public:
  struct Resultat {
    double minorant = 0;  // lower bound of the probability of the union
    double majorant = 0;  // upper bound
    // True when nodes were left undeveloped to keep within the limits: the
    // bounds may then be further apart than the precision asked.
    bool limiteAtteinte = false;
  };

  // The union of `coupes`, each a strictly increasing list of levels, where
  // the variable of level l is true with probability probas[l]. Cut sets
  // that hold another, or equal one, are absorbed by it. The limits are
  // those described above.
  Diagramme(const std::vector<std::vector<int>>& coupes, const std::vector<double>& probas,
            long limiteOctets);

  // Builds and sums the diagram. The bounds are at most `precision` (>= 0)
  // times the probability apart unless a limit is reached. With a
  // probability outside [0, 1] (or not a number) nothing is bounded but for
  // the limits, and then the bounds mean nothing; within the limits they
  // are the same value.
  Resultat Calculer(double precision, long limiteTravail);

  // Most nodes of a level, from the limit of memory.
  long LimiteNoeuds() const { return limite_; }
  // Nodes of the widest level of the last Calculer.
  long LargeurMaximale() const { return largeurMaximale_; }

 private:
  // One level of nodes: node i has the set cles[i * mots_ .. + mots_) and
  // the mass masses[i].
  struct Niveau {
    std::vector<uint64_t> cles;
    std::vector<double> masses;
    long nombre = 0;
  };

  const uint64_t* Cle(const Niveau& niveau, long i) const { return &niveau.cles[i * mots_]; }
  // Adds `masse` to the node of `cle` in `suivant`, made when missing.
  void Ajouter(Niveau& suivant, const uint64_t* cle, double masse);
  // Leaves undeveloped the nodes of `niveau` whose gap is at most
  // `allocation` shared equally among its nodes, then, when `plafond` >= 0,
  // as many more as needed to keep `plafond` nodes, smallest gaps first.
  void Elaguer(Niveau& niveau, double allocation, long plafond);
  // Counts the suffixes of `cle` (at least one), sums their log(1 - q) into
  // `logTous` and finds the most probable one.
  int Parcourir(const uint64_t* cle, double& logTous, int& plusProbable) const;
  // log(1 - q), q the probability of the union of suffixes of `cle` that
  // share no event: the most probable one, `plusProbable`, then the others
  // in order when they share no event with those taken.
  double LogMinorant(const uint64_t* cle, int plusProbable);
  // Empties `niveau` and makes room for `nombre` nodes (and the work arrays
  // of Elaguer for as many).
  void Preparer(Niveau& niveau, long nombre);

  int mots_ = 1;  // 64-bit words of a set of suffixes
  int nombreNiveaux_ = 0;
  long limite_ = 2;             // most nodes of a level
  long limiteTravail_;          // most nodes developed in all
  bool bornable_ = true;        // every probability in [0, 1]
  bool certain_ = false;        // an empty cut set was given
  std::vector<double> probas_;  // by level
  // Suffixes: first level, suffix after it (-1 when none), probability.
  std::vector<int32_t> premier_;
  std::vector<int32_t> reste_;
  std::vector<double> probaSuffixe_;
  std::vector<double> logComplement_;  // log(1 - p) of each suffix
  // strictSur_[s * mots_ ..]: the suffixes that strictly hold suffix s.
  std::vector<uint64_t> strictSur_;
  // Suffixes starting at each level: debutNiveau_[l] .. debutNiveau_[l + 1]
  // in parNiveau_.
  std::vector<int32_t> debutNiveau_;
  std::vector<int32_t> parNiveau_;
  std::vector<uint64_t> racine_;  // the minimal input cut sets
  double minorantInitial_ = 0;    // a lower bound of the union

  // Work state of Calculer.
  Niveau niveaux_[2];
  std::vector<int32_t> table_;     // hash table of the level being built: node, or -1
  std::vector<uint64_t> masque_;   // suffixes starting at the current level
  std::vector<uint64_t> cle_;      // the set being made
  std::vector<double> ecarts_;     // gap of each node of a level
  std::vector<double> minorants_;  // mass times lower bound of each node
  std::vector<int32_t> ordre_;     // nodes that the limits may leave
  std::vector<uint8_t> elagues_;   // nodes left undeveloped
  std::vector<uint8_t> utilise_;   // levels of the suffixes taken for a lower bound
  std::vector<int32_t> choisis_;   // those suffixes
  double vrai_ = 0;                // mass found certain or bounded below
  double ecartBudget_ = 0;         // gap of the nodes left within the budget
  double ecartLimite_ = 0;         // gap of the nodes left for the limit
  bool limiteAtteinte_ = false;
  long largeurMaximale_ = 0;
};
